// For tests of drawing in part: with DOMEGAUGE_CHECK_FRAMES in the environment, every frame drawn
// in part is read back and compared with the whole frame then drawn over it in the same buffer,
// and the frames that differ anywhere are counted; at exit one line on standard error says how
// many were checked and how many differed. Costs nothing when not asked for.
#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <functional>
#include <vector>

class FrameCheck {
public:
    FrameCheck();
    ~FrameCheck();
    FrameCheck(const FrameCheck&) = delete;
    FrameCheck& operator=(const FrameCheck&) = delete;

    // After a frame was drawn clipped to a part: draws it whole with `drawWhole`, unclipped, and
    // compares. The buffer then holds the whole frame.
    void compare(sf::RenderWindow& window, const std::function<void()>& drawWhole);

private:
    bool fEnabled;
    long fChecked = 0;
    long fDiffering = 0;
    std::vector<unsigned char> fPartial;
    std::vector<unsigned char> fWhole;
};
