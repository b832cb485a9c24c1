#include "platform/displayloss.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

// Qt 5.15's words in QXcbConnection::processXcbEvents, right before exit(1).
const char *const DisplayLostWarning = "The X11 connection broke";

namespace {

struct Entry
{
    QPointer<QObject> owner;
    std::function<void()> work;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

QtMessageHandler &previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void runAll()
{
    // Taken first: work that warns must not start it again.
    std::vector<Entry> all;
    all.swap(entries());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->owner && it->work)
            it->work();
    }
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Told first, as it would have been: the work may warn in its turn.
    if (QtMessageHandler before = previous())
        before(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtWarningMsg && message.startsWith(QLatin1String(DisplayLostWarning)))
        runAll();
}

} // namespace

void onDisplayLost(QObject *owner, std::function<void()> work)
{
    static const bool installed = [] {
        previous() = qInstallMessageHandler(handler);
        return true;
    }();
    Q_UNUSED(installed);
    auto &all = entries();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry &e) { return !e.owner; }), all.end());
    all.push_back({ owner, std::move(work) });
}

} // namespace platform
