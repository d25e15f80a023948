/*
 * Implements the fixture that the screen suites share. SetUpTestSuite creates one DataSetScreens
 * and starts it, keeping a thrown error's text. SetUp then fails each test of a suite whose start
 * failed, and TearDown drops the per-test updates, pending clicks and screens and frees the menu
 * token. Click queues a control, and the updates that Add registers raise the queued clicks before
 * each screen updates. ExpectScreen opens a row's screen, checks its title, body, labels, named
 * widgets and control lines, then closes it.
 */
#include "tests/game/menus/DataSetScreenTest.h"

#include "engine/gui/GUIButton.h"
#include "game/data/Profile.h"
#include "game/data/ProfileManager.h"
#include "game/menus/GUIMenuWindowManager.h"
#include "tests/game/menus/ControlLines.h"

namespace corvellan::test
{

void DataSetScreenTest::SetUpTestSuite()
{
    // An earlier suite of the same process may have started or failed.
    started = false;
    failure.clear();
    shared = std::make_unique<DataSetScreens>();
    try
    {
        // If Start throws, started stays false and failure keeps the error text, so SetUp reports
        // it in every test.
        started = shared->Start();
    }
    catch (const OrvaneEngine::Error& error)
    {
        failure = error.GetText();
    }
}

void DataSetScreenTest::TearDownTestSuite()
{
    shared->Stop();
    shared.reset();
}

void DataSetScreenTest::SetUp()
{
    ASSERT_TRUE(started) << failure << "\n" << shared->menu.LogText();
}

void DataSetScreenTest::TearDown()
{
    // The update callbacks hold references to the screens in made, so they are cleared before
    // those screens are released.
    M().updates.clear();
    pending.clear();
    made.clear();
    // A test that stopped half-way must not keep the next one's screens shut.
    if (M().manager)
        M().manager->tokenFree = 1;
}

void DataSetScreenTest::RaisePendingClicks()
{
    // The first registered update to run raises every queued click and empties the queue, so each
    // click counts in one frame only.
    for (const Mirabel::GUIControl* control : pending)
        control->button->clicked = true;
    pending.clear();
}

Mirabel::Profile& DataSetScreenTest::UseProfiles(const std::vector<std::u16string>& names,
                                                 const std::u16string& current)
{
    RemoveProfiles();
    Mirabel::ProfileManager& list = *M().profiles;
    for (const std::u16string& name : names)
        list.CreateProfile(name);
    list.SetCurrentProfile(list.FindProfile(current), true);
    return static_cast<Mirabel::Profile&>(*list.currentProfile);
}

void DataSetScreenTest::RemoveProfiles()
{
    Mirabel::ProfileManager& list = *M().profiles;
    // The name is copied into a new string before the call, so the argument does not refer into
    // the profile being deleted.
    while (!list.profiles.empty())
        list.DeleteProfile(std::u16string(list.profiles.front()->name));
}

void DataSetScreenTest::Close(Mirabel::GUIMenuWindow& window, const std::function<void()>& hide)
{
    hide();
    EXPECT_TRUE(S().Close(window));
}

void DataSetScreenTest::ExpectNamed(const std::vector<Printed>& body, const std::vector<Named>& rows)
{
    for (const Named& row : rows)
    {
        const Printed* name =
            row.beside ? DataSetScreens::Beside(body, *row.widget) : DataSetScreens::Above(body, *row.widget);
        if (name == nullptr)
            ADD_FAILURE() << row.what << ": no text names it";
        else
            EXPECT_EQ(name->FullKey(), row.key) << row.what << ": \"" << Narrow(name->text) << "\"";
    }
}

void DataSetScreenTest::ExpectLabels(const std::vector<Printed>& printed, const std::vector<Labelled>& rows)
{
    for (const Labelled& row : rows)
        EXPECT_EQ(DataSetScreens::LabelOf(printed, *row.control), row.key) << row.what;
}

std::vector<std::string> DataSetScreenTest::Keys(const std::string& key, std::int32_t first, std::int32_t count)
{
    std::vector<std::string> keys;
    for (std::int32_t i = first; i < first + count; ++i)
        keys.push_back(key + std::to_string(i));
    return keys;
}

std::string DataSetScreenTest::Narrow(const std::u16string& text)
{
    std::string narrow;
    // Characters below 0x80 are kept and any others become '?', so u"é" reads as "?".
    for (const char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

void DataSetScreenTest::ExpectScreen(const TextScreen& row)
{
    SCOPED_TRACE(row.what);
    row.show();
    ASSERT_TRUE(S().Open(*row.window));
    // One frame after opening gives the printed texts; the body is only what the window's frame
    // printed.
    const std::vector<Printed> printed = S().Frame();
    const std::vector<Printed> body = DataSetScreens::On(printed, row.window->frameWindow);
    EXPECT_EQ(row.window->GetTitle(), S().Text(row.title));
    EXPECT_EQ(DataSetScreens::TopDown(body), row.body);
    ExpectLabels(printed, row.labels);
    ExpectNamed(body, row.named);
    ControlLines::Expect(S(), *row.window, printed);
    Close(*row.window, row.hide);
}

} // namespace corvellan::test
