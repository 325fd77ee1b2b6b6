#include "platform/qt/tab_widget.h"

namespace tornavel::qt {

FixedTabBar::FixedTabBar(QWidget* parent) : QTabBar(parent), tabSize_(80, 20) {
    setExpanding(false);
    setUsesScrollButtons(false);
    setDrawBase(true);
    setElideMode(Qt::ElideNone);
    // The tabs are chosen with the mouse or Ctrl+Tab; they are no tab stop.
    setFocusPolicy(Qt::NoFocus);
}

void FixedTabBar::SetTabSize(QSize size) {
    if (size == tabSize_) return;
    tabSize_ = size;
    // Makes the bar measure its tabs again and its tab widget lay out anew.
    setIconSize(iconSize());
    updateGeometry();
    update();
}

QSize FixedTabBar::tabSizeHint(int /*index*/) const { return tabSize_; }

QSize FixedTabBar::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

PageTabWidget::PageTabWidget(QWidget* parent) : QTabWidget(parent), bar_(new FixedTabBar(this)) {
    setTabBar(bar_);
    setDocumentMode(false);
}

}  // namespace tornavel::qt
