#pragma once

#include "tests/support/common/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace OrvaneEngine::logpage
{

// The local time the log tests fix with win32::testing::SetFixedLocalTime
// (1980, 1, 2, 2, 3, 55), as the page shows it.
inline const std::string date = "Wed Jan 02 02:03:55 1980";

inline std::string Head(const std::string& title)
{
    return "<HTML><HEAD><TITLE>" + title +
           " Log</TITLE></HEAD><BODY bgcolor=\"#000000\">"
           "<FONT color=\"#FFFFFF\"><FONT color=\"#FFFFFF\">======== </FONT>"
           "<FONT color=\"#00FF00\">" +
           title + " Log: " + date +
           "</FONT>"
           "<FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>";
}

inline std::string Footer(const std::string& title)
{
    return "<FONT color=\"#FFFFFF\"><BR>======== </FONT>"
           "<FONT color=\"#00FF00\">" +
           title + " Log end: " + date +
           "</FONT>"
           "<FONT color=\"#FFFFFF\"> ========<BR></FONT></FONT></BODY></HTML>";
}

// The entries between the head and the footer of a finished page; fails the
// test when the page is not framed by them.
inline std::string Body(const std::string& pagePath, const std::string& title)
{
    const auto page = corvellan::test::ReadFileText(pagePath);
    if (!page)
    {
        ADD_FAILURE() << "no page at " << pagePath;
        return {};
    }
    const std::string head = Head(title);
    const std::string footer = Footer(title);
    if (page->size() < head.size() + footer.size() || page->compare(0, head.size(), head) != 0 ||
        page->compare(page->size() - footer.size(), footer.size(), footer) != 0)
    {
        ADD_FAILURE() << "not a whole page: " << *page;
        return {};
    }
    return page->substr(head.size(), page->size() - head.size() - footer.size());
}

} // namespace OrvaneEngine::logpage
