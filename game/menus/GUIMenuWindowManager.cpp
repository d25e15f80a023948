/*
 * Forwards the menu screens' requests for the text area, logos, fades, text and reached stages to
 * the background window. It also frees the token that lets one menu frame open or close at a time.
 * Update frees the token only once the background reports the menu ready, and then acknowledges
 * that report.
 */
#include "game/menus/GUIMenuWindowManager.h"

#include "game/menus/GUIBackgroundWindow.h"

namespace Mirabel
{

GUIMenuWindowManager::GUIMenuWindowManager(GUIBackgroundWindow* background) : background(background)
{
}

GUIMenuWindowManager::~GUIMenuWindowManager() = default;

void GUIMenuWindowManager::Update()
{
    // While the background is not ready, the token keeps whatever state it had.
    if (!background->IsMenuReady())
        return;
    tokenFree = 1;
    // The ready report is acknowledged in the same call that frees the token, so the next Update
    // does not see the same report again.
    background->AcknowledgeMenuReady();
}

void GUIMenuWindowManager::HideLogos()
{
    background->HideLogos();
}
void GUIMenuWindowManager::ClearTextAreaShown()
{
    background->ClearTextAreaShown();
}
bool GUIMenuWindowManager::IsTextAreaShown() const
{
    return background->IsTextAreaShown();
}
bool GUIMenuWindowManager::IsTextAreaBusy() const
{
    return background->IsTextAreaBusy();
}
void GUIMenuWindowManager::SetTextAreaVisible(bool visible)
{
    background->SetTextAreaVisible(visible);
}
bool GUIMenuWindowManager::IsTextAreaHidden() const
{
    return background->IsTextAreaHidden();
}
bool GUIMenuWindowManager::IsTextPrinted() const
{
    return background->IsTextPrinted();
}
void GUIMenuWindowManager::UpdateReachedStages()
{
    background->UpdateReachedStages();
}
bool GUIMenuWindowManager::IsFadeFinished() const
{
    return background->IsFadeFinished();
}
void GUIMenuWindowManager::StartFadeOut()
{
    background->StartFadeOut();
}
void GUIMenuWindowManager::StartFadeIn()
{
    background->StartFadeIn();
}
void GUIMenuWindowManager::ClearText()
{
    background->ClearText();
}
void GUIMenuWindowManager::SetText(const std::u16string& text)
{
    background->SetText(text);
}
void GUIMenuWindowManager::SetTextKey(const std::string& key)
{
    background->SetTextKey(key);
}

} // namespace Mirabel
