// The tab control: every tab the same width, set by the window's resize
// rule, in one row.
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace tornavel::qt {

class FixedTabBar final : public QTabBar {
public:
    explicit FixedTabBar(QWidget* parent);
    void SetTabSize(QSize size);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    QSize tabSize_;
};

class PageTabWidget final : public QTabWidget {
public:
    explicit PageTabWidget(QWidget* parent);
    FixedTabBar* Bar() const { return bar_; }

private:
    FixedTabBar* bar_;
};

}  // namespace tornavel::qt
