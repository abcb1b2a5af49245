#pragma once
// Work that may take long (a database statement, a connection) run off the
// window's thread, so that the windows keep drawing and the user can stop it.

#include <QString>

#include <functional>

class QWidget;

namespace uicommon {

// Runs `work` on a thread of its own. When it has not ended after a moment, a
// small modal window over `parent` says `text` and offers "キャンセル", which
// calls `stop` on this thread (it makes the work end soon) and then waits for
// the work to end. Returns once the work has ended: true when it ran to its
// end, false when the user stopped it.
bool RunStoppable(QWidget *parent, const QString &text, const std::function<void()> &work,
                  const std::function<void()> &stop);

} // namespace uicommon
