/*
 * Places the icon folder under the app config folder and writes images into it as PNG files
 * through SafeFile.
 */
#include "dock/editing/iconfolder.h"

#include "common/logging.h"
#include "common/safefile.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPixmap>

namespace IconFolder {

QString path()
{
    return platform::appConfigFolder() + QStringLiteral("/icon");
}

QString file(const QString &fileName)
{
    return path() + QLatin1Char('/') + fileName;
}

bool savePng(const QImage &image, const QString &fileName)
{
    // A name that is empty, holds '/', or is "." or ".." is refused, so the file lands directly
    // inside the icon folder.
    if (image.isNull() || fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return false;
    // Encoding happens in memory first, so an image that fails to encode creates neither the
    // folder nor a file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 100))
        return false;
    QDir().mkpath(path());
    if (!SafeFile::write(file(fileName), png, { platform::RegularFile::PictureCap, {} })) {
        qCDebug(lcFiles) << "图标保存失败" << file(fileName);
        return false;
    }
    return true;
}

bool savePng(const QPixmap &pixmap, const QString &fileName)
{
    return savePng(pixmap.toImage(), fileName);
}

} // namespace IconFolder
