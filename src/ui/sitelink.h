// SiteLink: the about view's link Link_wuk. Its caption and its hint are the author's web address
// (ui::authorSite), fixed when the program is built; with AutoSize on it keeps the size of its
// caption in its font, whatever size the layout stored. Measuring the caption loads the font, so
// a link that has never been shown takes that size when it is first shown.
#pragma once

#include "ui/clicklabel.h"

namespace ui {

class SiteLink : public ClickLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit SiteLink(QWidget* parent = nullptr);
    ~SiteLink() override = default;

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitCaption();

    bool m_autoSize = false;
    bool m_shown = false; // shown at least once
};

} // namespace ui
