/*
 * Checks that building the facade around a processor with sound controls loads the files those
 * controls name. SoundPlayer describes its controls in buildUserInterface and hands out the
 * addresses of its Soundfile pointers; the PlayerFacade constructor fills them, and the test then
 * reads them from the player directly.
 */
#include "api/DspMorva.h"
#include "sound/Soundfile.h"
#include "support/ControlsOnlyDsp.h"

#include "SoundFiles.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A processor with sound controls: two on the same sound text, one on another, and a slider.
class SoundPlayer : public ControlsOnlyDsp {
public:
    SoundPlayer(std::string shared, std::string own)
        : fSharedUrl(std::move(shared)), fOwnUrl(std::move(own)) {}
    int getNumInputs() override { return 0; }
    int getNumOutputs() override { return 1; }
    void buildUserInterface(UI* ui) override {
        ui->openVerticalBox("player");
        // Both controls pass the same text but different zones, so the test can see whether one
        // resource is shared.
        ui->addSoundfile("left", fSharedUrl.c_str(), &fLeft);
        ui->addSoundfile("right", fSharedUrl.c_str(), &fRight);
        ui->addHorizontalSlider("gain", &fGain, 0.5f, 0.0f, 1.0f, 0.01f);
        ui->addSoundfile("other", fOwnUrl.c_str(), &fOther);
        ui->closeBox();
    }
    dsp* clone() override { return new SoundPlayer(fSharedUrl, fOwnUrl); }
    void metadata(Meta* m) override { m->declare("name", "player"); }
    using dsp::compute;
    void compute(int, float**, float**) override {}

    // The zones start null, so one that was not filled is caught before it is dereferenced.
    Soundfile* fLeft = nullptr;
    Soundfile* fRight = nullptr;
    Soundfile* fOther = nullptr;

private:
    std::string fSharedUrl;
    std::string fOwnUrl;
    float fGain = 0.5f;
};

// Reaches the facade's constructor for a processor of one's own, here without an audio driver.
class PlayerFacade : public DspMorva {
public:
    explicit PlayerFacade(dsp* processor) : DspMorva(processor, nullptr) {}
};

TEST(FacadeSound, FillsEverySoundZoneWhenMade) {
    SoundFolder folder;
    const std::string shared =
        "{'" + folder.write("shared.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 800) + "'}";
    const std::string own =
        "{'" + folder.write("own.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, 300) + "'}";
    // The raw pointer is kept to inspect the zones once the facade has been built.
    auto* player = new SoundPlayer(shared, own);

    PlayerFacade facade(player);
    ASSERT_NE(player->fLeft, nullptr);
    EXPECT_EQ(player->fRight, player->fLeft);
    EXPECT_EQ(player->fLeft->fLength[0], 800);
    EXPECT_EQ(player->fLeft->fBuffers[1][5], testSample(1, 5));
    ASSERT_NE(player->fOther, nullptr);
    EXPECT_NE(player->fOther, player->fLeft);
    EXPECT_EQ(player->fOther->fSampleRate[0], 22050);
    // Only the slider counts as a parameter; the three sound controls do not.
    EXPECT_EQ(facade.getParamsCount(), 1);
}

} // namespace
