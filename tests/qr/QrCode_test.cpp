// QR codes of web addresses, drawn in a terminal and read back by zbarimg as a phone would.
#include "qr/QrCode.h"
#include "qr/TerminalQrCode.h"

#include "QrPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TerminalCode : public testing::TestWithParam<std::string> {};

// Sizes from the smallest code up: an odd number of rows leaves half a cell, the quiet zone too.
TEST_P(TerminalCode, ReadsBackAsTheText) {
    const auto code = QrCode::encode(GetParam());
    ASSERT_TRUE(code.has_value());
    const fs::path picture = fs::temp_directory_path() / ("dg_qr_" + std::to_string(getpid()) + ".pgm");
    ASSERT_TRUE(writeTerminalCode(terminalQrCode(*code), picture));
    EXPECT_EQ(readQrCodes(picture), GetParam() + "\n");
    fs::remove(picture);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalCode,
                         testing::Values("http://10.0.0.7:8064/", "http://[fd12:3456:789a:1::64]:65535/",
                                         "http://192.168.178.120:8064/" + std::string(150, 'x')));

TEST(QrCode, RefusesWhatNoCodeHolds) {
    EXPECT_FALSE(QrCode::encode("").has_value());
    EXPECT_FALSE(QrCode::encode(std::string(3000, 'x')).has_value()); // above version 40's 2331 bytes at M
    EXPECT_TRUE(QrCode::encode(std::string(2000, 'x')).has_value());
}

} // namespace
