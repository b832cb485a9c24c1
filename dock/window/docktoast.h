#pragma once
#include <QObject>
#include <QStringList>

class DockSettings;
class FormSystemHint;

// What the dock tells its user in its toast: the results the parts send,
// and what became of the files it writes. A save that failed or was refused
// is told after the change that caused it; a file kept aside or left alone
// at start waits until the bar is up and comes in one toast with the saves
// that failed meanwhile, so that none is hidden under another.
class DockToast : public QObject
{
    Q_OBJECT
public:
    // settings: config.ini, whose failed saves are told as they fail.
    explicit DockToast(DockSettings *settings, QObject *parent = nullptr);
    ~DockToast() override;

    FormSystemHint *window() const { return m_toast; }

    // From now on the saves of the dock's files are heard.
    void hearFiles();
    // Shown at once.
    void say(const QString &text);
    // Shown at once once the bar is up; before, with the files kept aside.
    void tellFailure(const QString &text);
    // The bar is up: what waited is told, and from now on each as it comes.
    void barIsUp();
    // The dock is going: nothing more is told (nor said), and what was not
    // told goes.
    void stopTelling();

private:
    void tellKeptFiles();
    void tellAfterChange(const QString &text);

    FormSystemHint *m_toast;
    QString m_settingsPath;
    bool m_tellKept = false;     // files kept aside are told as they come (after the start)
    bool m_stopped = false;      // the dock is going
    QStringList m_startFailures; // saves that failed before the bar was up, told with the files kept aside
};
