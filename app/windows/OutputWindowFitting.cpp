// The animated GIF's size settings in the output window: the size limit
// ("Fit under"), the lossy strength, and the size line that shows the live
// estimate and, after a run, what fitting chose.
#include "app/windows/OutputWindow.h"

#include "app/core/GifEstimateJob.h"
#include "app/core/Generation.h"
#include "app/core/SizeFitting.h"
#include "ui/Fonts.h"

#include <QLineEdit>
#include <QMessageBox>

namespace fw {
namespace {

// The common upload limits of chat programs, issue trackers and forums.
const QStringList kFitUnderItems = {QString(),           QStringLiteral("1 MB"), QStringLiteral("2 MB"),
                                    QStringLiteral("5 MB"), QStringLiteral("8 MB"), QStringLiteral("10 MB"),
                                    QStringLiteral("25 MB")};

constexpr int kFittingGroupWidth = 332;
constexpr int kSecondColumn = 200;

// Typing settles for this long before the estimate starts again.
constexpr int kEstimatePauseMs = 400;

const char* const kEstimatingText = "Estimating size...";
const char* const kUnreadableLimitText = "Fit under: a size such as 800 KB, 2 MB or 1500000 (bytes)";

}  // namespace

void OutputWindow::buildFitting()
{
    // The GIF's group is wider than the others: its settings come in two
    // columns, the lossy strength and the limit beside the colours and dithering.
    gifGroup->resize(kFittingGroupWidth, gifGroup->height());
    lossySpin = new QSpinBox(gifGroup);
    lossySpin->setObjectName(QStringLiteral("lossySpin"));
    lossySpin->setRange(0, 200);
    lossySpin->setSingleStep(10);
    lossySpin->setPrefix(QStringLiteral("Lossy "));
    lossySpin->setSpecialValueText(QStringLiteral("Lossy off"));
    lossySpin->setToolTip(QStringLiteral("Lossy coding: smaller files for a little colour accuracy, 0 (off) to 200"));
    lossySpin->setGeometry(kSecondColumn, 20, kFittingGroupWidth - 12 - kSecondColumn, 22);
    connect(lossySpin, &QSpinBox::valueChanged, this, &OutputWindow::onGifSizeSettingChanged);

    fitUnderLabel = new QLabel(QStringLiteral("Fit under :"), gifGroup);
    fitUnderLabel->setFont(ui::sansFont(15));
    fitUnderLabel->adjustSize();
    fitUnderLabel->move(kSecondColumn - 6 - fitUnderLabel->width(), 48);
    fitUnderCombo = new QComboBox(gifGroup);
    fitUnderCombo->setObjectName(QStringLiteral("fitUnderCombo"));
    fitUnderCombo->setEditable(true);
    fitUnderCombo->setInsertPolicy(QComboBox::NoInsert);
    fitUnderCombo->addItems(kFitUnderItems);
    fitUnderCombo->lineEdit()->setPlaceholderText(QStringLiteral("no limit"));
    fitUnderCombo->setToolTip(QStringLiteral("The largest file allowed, in KB or MB; empty for no limit"));
    fitUnderCombo->setGeometry(kSecondColumn, 45, kFittingGroupWidth - 12 - kSecondColumn, 22);
    fitUnderLabel->setBuddy(fitUnderCombo);
    connect(fitUnderCombo, &QComboBox::currentTextChanged, this, &OutputWindow::onGifSizeSettingChanged);

    // Two short lines: a fitted run's settings are long.
    gifSizeLabel = new QLabel(gifGroup);
    gifSizeLabel->setObjectName(QStringLiteral("gifSizeLabel"));
    gifSizeLabel->setFont(ui::sansFont(12));
    gifSizeLabel->setWordWrap(true);
    gifSizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gifSizeLabel->setGeometry(12, 69, kFittingGroupWidth - 24, 26);
    gifSizeLabel->setStyleSheet(QStringLiteral("color: #1f7ae0;"));

    estimateTimer.setSingleShot(true);
    estimateTimer.setInterval(kEstimatePauseMs);
    connect(&estimateTimer, &QTimer::timeout, this, &OutputWindow::onEstimateDue);
    // The other settings the file's size follows.
    connect(colourReductionCombo, &QComboBox::currentIndexChanged, this, &OutputWindow::onGifSizeSettingChanged);
    connect(ditherCheck, &QCheckBox::toggled, this, &OutputWindow::onGifSizeSettingChanged);
    connect(formatCombo, &QComboBox::currentIndexChanged, this, &OutputWindow::onGifSizeSettingChanged);
}

std::optional<uint64_t> OutputWindow::fitUnderBytes() const
{
    const std::string text = fitUnderCombo->currentText().trimmed().toStdString();
    if (text.empty())
        return uint64_t(0);
    return parseSizeLimit(text);
}

void OutputWindow::showGifSizeText(const QString& text)
{
    // The hint holds the whole text should the lines ever cut it short.
    gifSizeLabel->setToolTip(text);
    gifSizeLabel->setText(text);
}

void OutputWindow::onGifSizeSettingChanged()
{
    if (!fitUnderBytes()) {
        stopSizeEstimate();
        showGifSizeText(QString::fromLatin1(kUnreadableLimitText));
        return;
    }
    scheduleSizeEstimate();
}

void OutputWindow::scheduleSizeEstimate()
{
    // An estimate of settings that changed is of no use any more.
    stopSizeEstimate();
    if (formatCombo->currentIndex() != int(OutputFormat::AnimatedGif) || !clip_ || !frames_ ||
        frames_->shownFrameCount == 0 || !fitUnderBytes())
        return;
    showGifSizeText(QString::fromLatin1(kEstimatingText));
    estimateTimer.start();
}

void OutputWindow::stopSizeEstimate()
{
    estimateTimer.stop();
    if (estimateJob_)
        estimateJob_->requestStop();
    ++estimateRound_;
}

void OutputWindow::onEstimateDue()
{
    OutputChoices choices = outputChoices();
    const int round = ++estimateRound_;
    // The older job, already told to stop, is waited for here: it ends at its next frame.
    estimateJob_.reset();
    // The window outlives the job: its end waits for the job's thread.
    estimateJob_ = std::make_unique<GifEstimateJob>(*clip_, *frames_, choices, [this, round](const std::string& text) {
        // Shown on the window's thread, unless a later change made it stale.
        QMetaObject::invokeMethod(this, [this, round, text] {
            if (round == estimateRound_)
                showGifSizeText(QString::fromStdString(text));
        });
    });
}

bool OutputWindow::fitUnderReadable()
{
    if (formatCombo->currentIndex() != int(OutputFormat::AnimatedGif) || fitUnderBytes())
        return true;
    QMessageBox::warning(this, QStringLiteral("Framewright"),
                         QStringLiteral("\"%1\" is no size. %2.")
                             .arg(fitUnderCombo->currentText(), QString::fromLatin1(kUnreadableLimitText)));
    fitUnderCombo->setFocus();
    return false;
}

void OutputWindow::showFittedSummary(const GenerationSummary& summary)
{
    if (!summary.fitted.empty())
        showGifSizeText(QString::fromStdString(summary.fitted));
    else if (gifSizeLabel->text() == QLatin1String(kEstimatingText))
        scheduleSizeEstimate();  // the run stopped the estimate before it was done
}

}  // namespace fw
