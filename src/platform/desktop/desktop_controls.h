// SPDX-License-Identifier: MIT
// The framework's controls that Qt has no widget of the same behaviour for: a picture
// drawn from its SVG at any scale, the up-down control's two arrows, and an edit box
// whose Up and Down keys are its up-down control's arrows.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QPainter;
class QRectF;
class QSvgRenderer;

// A spin arrow: a triangle pointing up or down, centred in `box`.
void DesktopDrawArrow(QPainter& painter, const QRectF& box, bool up, const QColor& color);

// A static picture: the bitmap resource's SVG drawn into the control's place, its
// proportions kept, sharp at every scale.
class CDesktopPicture : public QWidget {
    Q_OBJECT

public:
    CDesktopPicture(const QByteArray& svg, QWidget* parent);
    ~CDesktopPicture() override;
    // Whether the SVG could be read: an unreadable one draws nothing.
    bool IsValid() const;
    // What the picture shows, in words: the text of the SVG's title element (empty
    // without one), as a screen reader names it.
    const QString& Title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_; // a child of this widget
    QString title_;
};

// An up-down control: an up arrow over a down arrow, sharing the control's place. The
// arrows take no focus, as a person expects of them.
class CDesktopSpinArrows : public QWidget {
    Q_OBJECT

public:
    // `clicked` is told which arrow (true: up) the user clicked.
    CDesktopSpinArrows(std::function<void(bool up)> clicked, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(bool)> clicked_;
};

// The grid's in-cell editor: a line edit of a class of its own, so that assistive
// technology is given the editor's own interface (an editable text inside its cell)
// whichever factory Qt asks first.
class CDesktopCellEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit CDesktopCellEditor(QWidget* parent) : QLineEdit(parent) {}
};

// An edit box. Up and Down are handed to `arrowKey` (true: up) when it is set, as the
// arrows of the up-down control that has the box as its buddy.
class CDesktopEditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit CDesktopEditBox(QWidget* parent) : QLineEdit(parent) {}
    void SetArrowKeys(std::function<void(bool up)> arrowKey) { arrowKey_ = std::move(arrowKey); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(bool)> arrowKey_;
};
