#pragma once

#include <cstdint>

namespace GameFramework
{

// The framework half of a screen: it reports the player's choice through
// its result code, which the application object reads once per frame.
class GUIHelpWindowBase
{
public:
    GUIHelpWindowBase() = default;
    virtual ~GUIHelpWindowBase();
    GUIHelpWindowBase(const GUIHelpWindowBase&) = delete;
    GUIHelpWindowBase& operator=(const GUIHelpWindowBase&) = delete;

    // A code is reported for one frame only.
    virtual void Update();
    virtual void Show();
    virtual void Hide();

    // 0: nothing to report.
    std::uint32_t result = 0;
};

} // namespace GameFramework
