// A QR code as lines of text for a terminal, two modules to a character cell.
#pragma once

#include "qr/QrCode.h"

#include <string>

// Each cell is a half block ("▀", "▄", "█") or a space, drawn in white on black whatever the
// terminal's own colours are, so that the code is dark on light as readers expect; the quiet zone
// is included. Each line ends with the colours reset and "\n".
std::string terminalQrCode(const QrCode& code);
