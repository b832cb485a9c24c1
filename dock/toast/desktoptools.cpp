/*
 * Turns the platform opener's failures into translated toast texts, and starts desktop tools or
 * opens paths. A text reaches the user only through a `say` callback the caller supplies, and only
 * when a tool cannot be started. openPath first asks whether the path stands for a tool; if so it
 * goes through start, otherwise straight to the opener service.
 */
#include "dock/toast/desktoptools.h"

#include <QCoreApplication>

namespace DesktopTools {

QString missingText(platform::Opener::Tool tool)
{
    switch (tool) {
    case platform::Opener::Calculator: return QCoreApplication::translate("DesktopTools", "未找到计算器！");
    case platform::Opener::SystemSettings: return QCoreApplication::translate("DesktopTools", "未找到控制面板！");
    case platform::Opener::Screenshot: return QCoreApplication::translate("DesktopTools", "未找到截图工具！");
    case platform::Opener::Terminal: return QCoreApplication::translate("DesktopTools", "未找到终端！");
    }
    // Reached only for a value outside the listed tools; the caller then gets an empty text.
    return QString();
}

QString failureText(const platform::OpenFailure &failure)
{
    using F = platform::OpenFailure;
    switch (failure.kind) {
    case F::WebAddress: return QCoreApplication::translate("DesktopTools", "未找到浏览器！");
    case F::Address: return QCoreApplication::translate("DesktopTools", "无法打开网址！");
    case F::Trash: return QCoreApplication::translate("DesktopTools", "无法打开回收站！");
    case F::Folder: return QCoreApplication::translate("DesktopTools", "未找到文件管理器！");
    case F::File: return QCoreApplication::translate("DesktopTools", "无法打开此文件！");
    case F::Program: return QCoreApplication::translate("DesktopTools", "程序启动失败！");
    case F::Missing: return QCoreApplication::translate("DesktopTools", "文件不存在！");
    // A tool that fails gets the same text that start hands out for it.
    case F::Tool: return missingText(failure.tool);
    }
    return QString();
}

bool start(platform::Opener::Tool tool, const Say &say)
{
    if (platform::OpenerService::get().startTool(tool))
        return true;
    // An empty Say is allowed: the failure then shows only in the false return.
    if (say)
        say(missingText(tool));
    return false;
}

bool openPath(const QString &path, const Say &say)
{
    platform::Opener::Tool tool;
    if (platform::toolOfPath(path, &tool))
        return start(tool, say);
    // A path that is not a tool hands nothing to `say`; only the bool tells the caller it failed.
    return platform::OpenerService::get().openPath(path);
}

} // namespace DesktopTools
