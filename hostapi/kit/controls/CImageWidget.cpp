// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CImageWidget.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QPainter>

namespace {

const int kImageSize = 32;

} // namespace

CImageWidget::CImageWidget(int id, const QString& imageKey, QWidget* parent)
    : QWidget(parent)
    , m_nId(id)
    , m_strImageKey(imageKey)
{
}

CImageWidget::~CImageWidget() = default;

QSize CImageWidget::sizeHint() const
{
    return QSize(kImageSize, kImageSize);
}

void CImageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Shrinks with a small widget; at 100 x 50 the icon lands at x 34, y 0.
    const QRect target(0, 0, std::min(width(), kImageSize), std::min(height(), kImageSize));
    CUiResource::instance()->getIcon(m_strImageKey).paint(&painter, target.translated((width() - target.width()) / 2, 0));
}
