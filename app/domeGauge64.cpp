// domeGauge64: the levels of the 64 JACK inputs as marks over a plan of the dome.
#include "api/DspMorva.h"
#include "app/LevelBands.h"
#include "app/MeterAddresses.h"
#include "app/MeterLayout.h"
#include "app/StopSignals.h"

#include <SFML/Graphics.hpp>

#include <array>
#include <iostream>
#include <memory>

namespace {

struct MeterRecord {
    float x;
    float y;
    float level; // dB, overwritten from the processor before each use
};

struct Picture {
    sf::Texture texture;
    sf::Sprite sprite;
};

// The API object lives until the window closes. It is deleted then, so that the JACK client is
// closed: a client that merely exits stays registered until the server notices, which stalls the
// server's graph for a second or more and makes its shutdown wait.
DspMorva* gMorva = nullptr;

void printRunning(bool running) {
    std::cout << "Morva is Running =" << (running ? 1 : 0) << std::endl;
}

} // namespace

int main() {
    // Ctrl-C or a TERM ends the program like a close request, so that the JACK client is closed
    // cleanly instead of dying in the middle of a cycle, which stalls the server for seconds.
    StopSignals stopSignals;
    std::array<MeterRecord, 64> meters;
    for (std::size_t n = 0; n < meters.size(); ++n) {
        meters[n] = {kMeterLayout[n].x, kMeterLayout[n].y, -76.0f};
    }
    const std::array<std::string, 64> addresses = meterAddresses();

    sf::RenderWindow window(sf::VideoMode(kWindowWidth, kWindowHeight, 32), "domeGauge64", sf::Style::Default,
                            sf::ContextSettings());
    // Follow the screen's refresh instead of redrawing flat out beside the audio work.
    window.setVerticalSyncEnabled(true);

    Picture background;
    std::array<Picture, kBandPictures.size()> bands;
    auto load = [](Picture& picture, const char* file) {
        if (!picture.texture.loadFromFile(file)) {
            return false;
        }
        picture.sprite.setTexture(picture.texture, true);
        return true;
    };
    if (!load(background, kBackgroundPicture)) {
        return 1;
    }
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (!load(bands[b], kBandPictures[b].file)) {
            return 1;
        }
    }

    gMorva = new DspMorva(false);
    gMorva->start();
    printRunning(gMorva->isRunning());
    for (int i = 0; i < 64; ++i) {
        std::cout << "encAdd[" << i << "]='" << gMorva->getParamAddress(i) << "';" << std::endl;
    }

    while (window.isOpen()) {
        sf::Event event;
        bool closeRequested = stopSignals.wait(0);
        while (window.pollEvent(event)) {
            closeRequested = closeRequested || event.type == sf::Event::Closed;
        }
        if (closeRequested) {
            gMorva->stop();
            printRunning(gMorva->isRunning());
            window.close();
            break;
        }
        window.clear(sf::Color(0, 0, 0, 255));
        window.draw(background.sprite);
        // Without running audio the meter was never initialised and its zones claim 0 dB:
        // show no marks rather than a full-scale display of nothing.
        if (gMorva->isRunning()) {
            for (std::size_t n = 0; n < meters.size(); ++n) {
                MeterRecord& meter = meters[n];
                meter.level = gMorva->getParamValue(addresses[n].c_str());
                if (const int band = levelBand(meter.level)) {
                    const float d = static_cast<float>(kBandPictures[band - 1].offset);
                    Picture& mark = bands[band - 1];
                    mark.sprite.setPosition(meter.x - d, meter.y - d);
                    window.draw(mark.sprite);
                }
            }
        }
        window.display();
    }
    delete gMorva;
    gMorva = nullptr;
    return 0;
}
