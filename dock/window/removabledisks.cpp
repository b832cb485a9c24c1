/*
 * Turns the watcher's disk arrival and removal reports into icons on the bar. Each report restarts
 * a one-second single-shot timer whose timeout emits rescan, which the owner connects to
 * rescanIcons. That takes off every UDISK row and adds one per mounted removable volume through
 * the Add callback. Until setIcons has given the rows, addDiskIcon does nothing and clearIcons
 * leaves the rows alone.
 */
#include "removabledisks.h"

#include "udisk.h"

#include "common/logging.h"
#include "dock/model/dockiconlist.h"
#include "platform/volumes.h"


#include <QTimer>

RemovableDisks::RemovableDisks(QObject *parent) : QObject(parent)
{
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(1000);
    connect(m_settle, &QTimer::timeout, this, &RemovableDisks::rescan);
    m_watcher = new uDisk;
    connect(m_watcher, &uDisk::sigUDiskCome, this, &RemovableDisks::diskCame);
    connect(m_watcher, &uDisk::sigUDiskRemove, this, &RemovableDisks::diskWent);
}

RemovableDisks::~RemovableDisks()
{
    delete m_watcher;
}

void RemovableDisks::diskCame(const QString &root)
{
    // Each arrival pushes the rescan back, but the arrival signal and the toast go out at once for
    // every report.
    m_settle->start();
    emit arrived(root);
    qCDebug(lcDesktop) << "u盘插入：" << root;
    emit toast(tr("发现移动存储设备！"));
}

void RemovableDisks::diskWent()
{
    m_settle->start();
}

void RemovableDisks::setIcons(DockIconList *icons, Add add)
{
    m_icons = icons;
    m_add = std::move(add);
}

void RemovableDisks::rescanIcons()
{
    qCDebug(lcDesktop) << "u盘检测！";
    // The old disk icons go first, so a volume no longer mounted keeps no icon.
    clearIcons();
    for (const platform::Volume &v : platform::VolumesService::get().removableVolumes()) {
        qCDebug(lcDesktop) << "存在可移动盘";
        qCDebug(lcDesktop) << v.mountPoint << v.label;
        addDiskIcon(v.mountPoint, v.label);
    }
}

void RemovableDisks::addDiskIcon(const QString &root, const QString &label)
{
    if (root.isEmpty() || !m_icons)
        return;
    const QString icon = QStringLiteral(":/image/icon/UDisk.png");
    const QString name = QStringLiteral("U盘[") + label + QStringLiteral(" (") + root + QStringLiteral(")]");
    // Only a cell holding exactly this root, in any column, stops this first add.
    if (!m_icons->anyCellEquals(root))
        m_add(icon, name, IconClass::UDISK, root);

    // The root may already be the path of another icon (a folder icon of the
    // drive, say); the disk still gets its own. The first cell that holds the
    // root, column by column, decides. An add that left no row behind has
    // nothing more to look at.
    int r = -1;
    // The loop stops at the first column that yields a row: if column 0 gives -1 and column 1
    // gives 3, row 3 is looked at.
    for (int c = 0; c < DockIconRecord::FieldCount && r < 0; ++c)
        r = m_icons->findRow(c, root);
    if (r < 0) {
        qCDebug(lcDesktop) << "no icon row for" << root;
        return;
    }
    const DockIconRecord found = m_icons->record(r);
    if (found.Class != IconClass::UDISK)
        m_add(icon, name, IconClass::UDISK, root);
    if (found.Path != root)
        qCDebug(lcDesktop) << "不相等";
}

void RemovableDisks::clearIcons()
{
    if (m_icons) {
        // Going from the last row down keeps the indices of the rows still to be visited valid
        // while rows are removed.
        for (int r = m_icons->rowCount() - 1; r >= 0; --r) {
            if (m_icons->at(r).Class == IconClass::UDISK)
                m_icons->removeAt(r);
        }
    }
    // This is emitted even when no rows were set, so the relayout it leads to is asked for either
    // way.
    emit iconsCleared();
}
