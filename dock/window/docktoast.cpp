#include "docktoast.h"

#include "common/safefile.h"
#include "dock/settings/docksettings.h"
#include "dock/toast/formsystemhint.h"

#include <QFileInfo>
#include <QTimer>

#include <utility>

DockToast::DockToast(DockSettings *settings, QObject *parent)
    : QObject(parent), m_toast(new FormSystemHint), m_settingsPath(settings->path())
{
    // A settings save that could not be written keeps the old file and the
    // values in memory; the user hears of it once.
    connect(settings, &DockSettings::saveFailed, this, [this] { tellFailure(tr("配置保存失败")); });
}

void DockToast::hearFiles()
{
    // Every file the dock writes but config.ini, whose failures are told as its own.
    SafeFile::setFailureReporter([this](const QString &path) {
        if (QFileInfo(path) != QFileInfo(m_settingsPath))
            tellAfterChange(tr("%1 保存失败！").arg(QFileInfo(path).fileName()));
    });
    // A change that would take a file past what the next start reads is not
    // kept: told at each, the settings file's too.
    SafeFile::setRefusalReporter([this](const QString &path) {
        tellAfterChange(tr("%1 已达上限，本次修改未保存！").arg(QFileInfo(path).fileName()));
    });
    // A stored file kept aside, cut or left alone: told once the bar is up,
    // all those of the start in one toast.
    SafeFile::setKeptReporter([this] {
        if (m_tellKept)
            QTimer::singleShot(0, this, &DockToast::tellKeptFiles);
    });
}

DockToast::~DockToast()
{
    stopTelling();
    // A top-level window of our own making (with its animations) goes
    // before the application does.
    delete m_toast;
}

void DockToast::stopTelling()
{
    m_stopped = true;
    SafeFile::setFailureReporter(nullptr);
    SafeFile::setRefusalReporter(nullptr);
    SafeFile::setKeptReporter(nullptr);
    SafeFile::takeKeptFiles(); // what was not told by now goes with us
}

void DockToast::say(const QString &text)
{
    if (m_stopped)
        return;
    m_toast->ShowMessage(text);
    m_toast->show();
}

// The toast comes after the one of the change being saved ("图标删除成功！"),
// so that it is the one left showing.
void DockToast::tellAfterChange(const QString &text)
{
    if (!m_tellKept)
        tellFailure(text);
    else
        QTimer::singleShot(0, this, [this, text]() { tellFailure(text); });
}

void DockToast::tellFailure(const QString &text)
{
    // Before the bar is up it would be gone under the toast of the files
    // kept aside at start: it goes with that one.
    if (!m_tellKept) {
        if (!m_startFailures.contains(text))
            m_startFailures << text;
        return;
    }
    say(text);
}

void DockToast::barIsUp()
{
    m_tellKept = true;
    tellKeptFiles();
}

void DockToast::tellKeptFiles()
{
    QStringList texts { SafeFile::keptNotice(SafeFile::takeKeptFiles()) };
    texts += std::exchange(m_startFailures, {});
    texts.removeAll(QString());
    if (!texts.isEmpty())
        say(texts.join(QLatin1Char(' ')));
}
