/*
 * Builds Qt controls with fixed geometry and object names, draws a gradient placeholder picture,
 * and loads picture files, returning nothing for oversized, unreadable or truncated JPEG data.
 * Each make function creates the control with the given parent, so the parent owns it, then sets
 * its name and box. makeHeading reuses makeLabel and only bolds the label's font.
 */
#include "Widgets.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace zelvora {

void setUpPanel(QFrame* panel, const char* name, QRect box)
{
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(box);
}

QFrame* makePanel(QWidget* parent, const char* name, QRect box)
{
    auto* panel = new QFrame(parent);
    setUpPanel(panel, name, box);
    return panel;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect box, const char* name)
{
    auto* label = new QLabel(text, parent);
    // With a null name the label keeps Qt's default empty object name.
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(box);
    return label;
}

QLabel* makeHeading(QWidget* parent, const QString& text, QRect box, const char* name)
{
    QLabel* label = makeLabel(parent, text, box, name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& accessibleName, QRect box)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(box);
    return edit;
}

QPixmap brandPicture(QSize size, const QString& subtitle)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x0b, 0x3d, 0x91));
    gradient.setColorAt(1, QColor(0x1e, 0x88, 0xe5));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(Qt::white);
    const int h = size.height();
    QFont title(QStringLiteral("Liberation Sans"));
    title.setBold(true);
    // Both texts scale with the height. For h = 100 the title is 36 px centred in the band from y
    // 10 to 60, and the subtitle is 13 px in the band from 60 to 85. The max(1, …) keeps the pixel
    // size positive for very small heights.
    title.setPixelSize(std::max(1, h * 36 / 100));
    p.setFont(title);
    p.drawText(QRect(0, h / 10, size.width(), h / 2), Qt::AlignCenter, QStringLiteral("Zelvora"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(std::max(1, h * 13 / 100));
    p.setFont(line);
    p.drawText(QRect(0, h * 6 / 10, size.width(), h / 4), Qt::AlignCenter, subtitle);
    return pixmap;
}

namespace {

// A JPEG ends with its end-of-image marker after the last scan; an embedded thumbnail's marker
// comes before that scan, so it does not count.
bool isCutShortJpeg(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return false;
    // lastIndexOf returns -1 when a marker is absent. So bytes with a start-of-scan marker but no
    // later end-of-image marker compare as cut short. Data with no scan marker at all gives -1 on
    // the right, which no result can be below, so it is not treated as cut short.
    return bytes.lastIndexOf("\xFF\xD9") < bytes.lastIndexOf("\xFF\xDA");
}

} // namespace

QPixmap loadWholePicture(const QString& path)
{
    // The size check runs before any read, so a file over 64 MiB is never loaded into memory.
    constexpr qint64 largestPicture = 64 * 1024 * 1024;
    QFile file(path);
    if (file.size() > largestPicture || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A read error gives a null pixmap. Bytes QImage cannot decode give a null image and so also a
    // null pixmap.
    if (file.error() != QFileDevice::NoError || isCutShortJpeg(bytes))
        return {};
    return QPixmap::fromImage(QImage::fromData(bytes));
}

} // namespace zelvora
