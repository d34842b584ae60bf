// One playable character of the character table.
#pragma once

#include <string>

class tbChar {
  public:
    int nId = 0;
    std::string szName;
    int nForce = 0;  // the most the rope hands may pull
    int nAngle = 0;  // rope direction, degrees from the vertical
    std::string szImage;
    float fHeight = 0.0f;  // standing height at the start
    int nPrice = 0;        // in gold; also the order of the character list
    bool bSell = false;    // offered in the character panel
};
