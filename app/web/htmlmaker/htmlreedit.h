#pragma once
// Bringing back a made page for editing: its copy of the work album (originalbum beside
// the thumbnail page) is checked, pictures whose source has gone are asked about, and the
// copy replaces the work album through a folder built beside it and swapped in, so that a
// failure leaves the old work area whole. UI thread (messages through the prompt service).

#include "app/web/htmlmaker/htmlrecords.h"

#include <functional>

namespace zv {

enum class ReeditResult { Done, Refused, Cancelled };

// Re-edits the thumbnail page file at path ("/" path): on Done cond and list hold the
// page's work area and the work album is its copy; otherwise nothing is changed.
ReeditResult ReeditHtmlPage(const QString& path, const HtmlMakerPaths& maker, HtmlPageCondition& cond,
                            HtmlEntryList& list, const std::function<void(int, const QString&)>& progress = {});

} // namespace zv
