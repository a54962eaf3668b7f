/*
 * A panel whose header is a checkable tool button; the button's toggled signal drives Fold. Fold
 * hides or shows the content and fixes the panel's height to the header alone, or to the header
 * plus the content. Set_Panel_Height fixes the content's height, which Fold later adds back when
 * the panel expands.
 */
#include "Collapsible_Panel.h"

#include <QToolButton>
#include <QVBoxLayout>

Collapsible_Panel::Collapsible_Panel(const QString &caption, QWidget *parent) : QWidget(parent)
{
    header_ = new QToolButton(this);
    header_->setObjectName(QStringLiteral("Header"));
    header_->setText(caption);
    header_->setCheckable(true);
    // Starts expanded, with the down arrow to match. Set_Panel_Height and Fold read this checked
    // state as the panel's state.
    header_->setChecked(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setAutoRaise(true);
    header_->setFixedHeight(Header_Height);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = header_->font();
    font.setFamily(QStringLiteral("Verdana"));
    font.setPixelSize(15);
    font.setBold(true);
    header_->setFont(font);
    QPalette palette = header_->palette();
    palette.setColor(QPalette::ButtonText, QColor(128, 128, 128));
    header_->setPalette(palette);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(content_);
    connect(header_, &QToolButton::toggled, this, &Collapsible_Panel::Fold);
}

void Collapsible_Panel::Set_Panel_Height(int height)
{
    // For example, a height of 126 gives content 100 high. A folded panel stays 26 high, and
    // expanding it again gives 26 + 100 = 126.
    content_->setFixedHeight(height - Header_Height);
    // Fixing the panel's own height makes the group around it lay out again.
    setFixedHeight(Is_Expanded() ? height : Header_Height);
}

bool Collapsible_Panel::Is_Expanded() const
{
    return header_->isChecked();
}

void Collapsible_Panel::Fold(bool expanded)
{
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
    // Expanding takes the content's current height, so the height set by Set_Panel_Height carries
    // over a fold and an unfold.
    setFixedHeight(expanded ? Header_Height + content_->height() : Header_Height);
}
