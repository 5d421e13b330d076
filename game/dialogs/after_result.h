#pragma once
// What a contest result asks of the theme room beneath it when it closes: bring in the
// after-result buttons (camera, middle, share). The theme rooms implement it; a result on any
// other parent finds none and hands over to nobody.

class AfterResultRoom {
public:
    // Pops the three buttons in (0.2 s, then 0.5 s each); the middle one reads "next" after a
    // win and "again" after a loss, from the hand-off flags "ComFromComplete" and "ComFromFail",
    // which it clears.
    virtual void ViewCameraHomeShare() = 0;

protected:
    ~AfterResultRoom() = default;
};
