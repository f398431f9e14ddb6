// SPDX-License-Identifier: MIT
// The picture, the up-down arrows and the edit box with arrow keys.
#include "platform/desktop/desktop_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// The text of the first title element of an SVG document, the picture's name in words.
QString SvgTitle(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    // atEnd() also turns true on a parse error, so a malformed document ends the loop and gives an
    // empty title.
    while (!reader.atEnd()) {
        const bool start = reader.readNext() == QXmlStreamReader::StartElement;
        if (start && reader.name() == QLatin1String("title")) {
            // simplified() turns the line breaks and indentation of a wrapped title into single
            // blanks.
            return reader.readElementText().simplified();
        }
    }
    return {};
}

} // namespace

CDesktopPicture::CDesktopPicture(const QByteArray& svg, QWidget* parent)
    : QWidget(parent), renderer_(new QSvgRenderer(svg, this)), title_(SvgTitle(svg)) {
    // By default the renderer would stretch the image to fill the rectangle given to render().
    renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
}

CDesktopPicture::~CDesktopPicture() = default;

bool CDesktopPicture::IsValid() const {
    return renderer_->isValid();
}

void CDesktopPicture::paintEvent(QPaintEvent* /*event*/) {
    if (!renderer_->isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(rect()));
}

CDesktopSpinArrows::CDesktopSpinArrows(std::function<void(bool up)> clicked, QWidget* parent)
    : QWidget(parent), clicked_(std::move(clicked)) {
    setFocusPolicy(Qt::NoFocus);
}

void DesktopDrawArrow(QPainter& painter, const QRectF& box, bool up, const QColor& color) {
    // The triangle is sized by the shorter side of the box. For a box of 18 by 12, half is 4: the
    // base is 8 wide, and tip is about 2.67, so the height is about 5.33. As y grows downwards, an
    // up arrow has a negative tip.
    const qreal half = std::min(box.width(), box.height()) / 3.0;
    const QPointF centre = box.center();
    QPainterPath path;
    const qreal tip = up ? -half / 1.5 : half / 1.5;
    path.moveTo(centre.x(), centre.y() + tip);
    path.lineTo(centre.x() - half, centre.y() - tip);
    path.lineTo(centre.x() + half, centre.y() - tip);
    path.closeSubpath();
    painter.fillPath(path, color);
}

void CDesktopSpinArrows::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF upper(0, 0, width(), height() / 2.0);
    const QRectF lower(0, height() / 2.0, width(), height() / 2.0);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().mid().color());
    // Moved in by half a pixel, the one-pixel outline lies on pixel centres, neither blurred by
    // antialiasing nor cut off at the right and bottom edges.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.drawLine(upper.bottomLeft(), upper.bottomRight());
    const QColor arrow = isEnabled() ? palette().buttonText().color() : palette().mid().color();
    DesktopDrawArrow(painter, upper, true, arrow);
    DesktopDrawArrow(painter, lower, false, arrow);
}

void CDesktopSpinArrows::mousePressEvent(QMouseEvent* event) {
    // A press that is not acted on is still left accepted, so it does not travel on to the parent
    // widget.
    if (event->button() != Qt::LeftButton || !clicked_) {
        return;
    }
    // The halves match those painted: at a height of 21 the border is 10.5, so a press at y 10
    // means up and one at 11 means down.
    clicked_(event->position().y() < height() / 2.0);
}

void CDesktopEditBox::keyPressEvent(QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // With a handler set the key is used up here; without one it goes to the line edit like any
    // other key.
    if (arrow && arrowKey_) {
        arrowKey_(event->key() == Qt::Key_Up);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
