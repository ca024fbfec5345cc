/*
 * Marks each entry of the output format list as usable or not from the reason formatUnavailable
 * gives, where an empty reason means usable.
 */
#include "app/windows/FormatAvailability.h"

#include "app/core/AnimationOutput.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace fw {

void markUnavailableFormats(QComboBox& formatList)
{
    // QComboBox cannot disable an item itself; its default model, a QStandardItemModel, can.
    auto* model = qobject_cast<QStandardItemModel*>(formatList.model());
    if (!model)
        return;
    for (int i = 0; i < formatList.count() && i < int(kOutputFormatItems.size()); ++i) {
        const QString why = QString::fromStdString(formatUnavailable(OutputFormat(i)));
        QStandardItem* item = model->item(i);
        item->setEnabled(why.isEmpty());
        item->setText(why.isEmpty() ? QLatin1String(kOutputFormatItems[size_t(i)])
                                    : QLatin1String(kOutputFormatItems[size_t(i)]) + QStringLiteral(" - ") + why);
        item->setToolTip(why);
    }
    // item(-1) is null, so a list without a selection also ends on the animated GIF.
    if (!model->item(formatList.currentIndex()) || !model->item(formatList.currentIndex())->isEnabled())
        formatList.setCurrentIndex(int(OutputFormat::AnimatedGif));
}

}  // namespace fw
