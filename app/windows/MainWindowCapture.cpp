// Capture: the frame the decoder holds, at the output size with the chosen
// effect, saved as one still image in the format its name asks for.
#include "app/windows/MainWindow.h"

#include "app/core/DialogFilter.h"
#include "app/core/Effects.h"
#include "app/core/MessagePump.h"
#include "app/core/OutputResize.h"
#include "app/core/OverwriteQuestion.h"
#include "app/core/StillImage.h"
#include "ui/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace fw {

void MainWindow::onCaptureClicked()
{
    finishSizeEdits();
    if (!decoder.PictureReady()) {
        QMessageBox::warning(this, QStringLiteral("Framewright"),
                             QStringLiteral("***ReadFrame failed: ") + QString::fromStdString(video.noPictureReason()));
        return;
    }
    FrameBitmap picture;
    decoder.CopyPicture(picture);
    resizeToOutput(picture, clip);
    processPendingMessages();
    applyEffect(picture, clip.effectName, EffectVariant::Output);

    QFileDialog dialog(this, QStringLiteral("Save"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own overwrite question below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const std::vector<DialogFilter> filters = parseDialogFilter(kCaptureFilter);
    QStringList entries;
    for (const DialogFilter& entry : filters)
        entries << QString::fromStdString(entry.entry());
    dialog.setNameFilters(entries);
    dialog.selectNameFilter(entries.value(kCaptureFilterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        processPendingMessages();
        return;
    }
    processPendingMessages();
    QString name = dialog.selectedFiles().constFirst();
    // A name typed without a known extension takes the chosen format's.
    if (!name.isEmpty() && !isStillImageName(name.toStdString())) {
        // With the patterns hidden the dialog names the chosen filter by its description alone.
        const QString chosen = dialog.selectedNameFilter();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i] == chosen || entries[i].startsWith(chosen + QStringLiteral(" ("))) {
                name += QString::fromStdString(filters[size_t(i)].patterns.front()).mid(1);
                break;
            }
        }
    }

    if (QFileInfo::exists(name)) {
        const OverwriteQuestion question = overwriteQuestion(name.toStdString());
        showSure(this, 0, QString::fromStdString(question.text), QString::fromStdString(question.hint));
        processPendingMessages();
        // Only Ok writes over the file; Cancel and the box's close cross keep it.
        if (!sure_result)
            return;
    }
    if (name.isEmpty())
        return;
    const WriteResult written = writeStillImage(picture, name.toStdString(), WriterSettings{});
    processPendingMessages();
    if (!written) {
        QMessageBox::warning(this, QStringLiteral("Framewright"),
                             QStringLiteral("The frame could not be saved as\n%1\n\n%2")
                                 .arg(name, QString::fromStdString(written.message)));
    }
}

} // namespace fw
