#pragma once
#include "app/core/FrameList.h"
#include "app/core/FrameStrip.h"
#include "app/core/OutputChoices.h"
#include "app/core/SetupIni.h"
#include "ui/BorderlessDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace fw {

class OutputGenerator;
class GifEstimateJob;
struct GenerationSummary;
class FfmpegDecoder;
struct ClipState;

// A paint box: the window draws on it in its paint handler.
class PaintedWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The output window: the frame strip with its preview, the destination and
// format choices, and Generate. Shown modally after each grab.
class OutputWindow : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit OutputWindow(QWidget* parent = nullptr);
    ~OutputWindow() override;

    // The decoder, the clip and the frame list the main window owns; the
    // window reads and trims the list and generates from them.
    void attach(FfmpegDecoder* decoder, ClipState* clip, FrameList* frames);
    // The folder "Setup.ini" is read from and written to (the program's, ending
    // in a separator), and the user's configuration folder for the program.
    void setSettingsFolders(const QString& appDir, const QString& userConfigFolder);

    // The grab empties the frame list the preview shows: it stops the preview first.
    void stopPreview();
    // After a grab: the strip, the preview, the cycle list and the frame label for the new list.
    void prepareAfterGrab();

    bool generationBusy() const;
    int32_t previewIndex = 0;
    int32_t previewCycles = 0;
    int32_t loopSetting = 0;

    ui::SkinImage* faceImage;
    ui::SkinButton* closeButton;  // close

    // Frame strip and preview.
    QLabel* frameCountLabel;
    PaintedWidget* previewBox;
    QScrollArea* stripScroll;
    PaintedWidget* stripBox;
    ui::SkinButton* addOneAtStartButton;   // add one at the start
    ui::SkinButton* addTenAtStartButton;   // add ten at the start
    ui::SkinButton* removeOneAtStartButton;   // remove one at the start
    ui::SkinButton* removeTenAtStartButton;  // remove ten at the start
    ui::SkinButton* addOneAtEndButton;   // add one at the end
    ui::SkinButton* addTenAtEndButton;  // add ten at the end
    ui::SkinButton* removeOneAtEndButton;   // remove one at the end
    ui::SkinButton* removeTenAtEndButton;  // remove ten at the end
    ui::SkinButton* playButton;   // play
    ui::SkinButton* pauseButton;   // pause
    QTimer previewTimer;

    // Play order (OutputWindowPlay.cpp).
    QCheckBox* reverseCheck;
    QCheckBox* bounceCheck;
    QLineEdit* endPauseEdit;
    void onEndPauseEdited();
    PlayOrder playOrder() const;
    void showPlayOrder(const PlayOrder& order);

    // Destination and format.
    QRadioButton* besideVideoRadio;
    QRadioButton* toFolderRadio;
    QLineEdit* folderEdit;
    ui::SkinButton* chooseFolderButton;
    QComboBox* formatCombo;
    QLabel* delayLabel;
    QComboBox* delayCombo;
    QLineEdit* delayEdit;
    QLabel* cycleLabel;
    QComboBox* cycleCombo;

    QGroupBox* gifGroup;
    QComboBox* colourReductionCombo;
    QCheckBox* ditherCheck;
    QSpinBox* lossySpin;
    QLabel* fitUnderLabel;
    QComboBox* fitUnderCombo;  // the size limit as typed or chosen; empty for none
    QLabel* gifSizeLabel;      // the estimate, or what fitting chose
    QTimer estimateTimer;      // lets typing settle before an estimate starts
    QGroupBox* jpegGroup;
    QSlider* jpegQualitySlider;
    QLabel* jpegQualityLabel;
    QGroupBox* webpGroup;
    QSlider* webpQualitySlider;
    QLabel* webpQualityLabel;
    QCheckBox* webpLosslessCheck;
    QGroupBox* bmpGroup;
    QRadioButton* bmpMonoRadio;
    QRadioButton* bmpDitheredMonoRadio;
    QRadioButton* bmp16Radio;
    QRadioButton* bmp256Radio;
    QRadioButton* bmpTrueColourRadio;
    QGroupBox* tgaGroup;
    QRadioButton* tgaMonoRadio;
    QRadioButton* tga256Radio;
    QRadioButton* tgaTrueColourRadio;
    QCheckBox* tgaCompressionCheck;
    QGroupBox* tiffGroup;
    QRadioButton* tiffMonoRadio;
    QRadioButton* tiff256Radio;
    QRadioButton* tiffTrueColourRadio;
    QComboBox* tiffCompressionCombo;
    QGroupBox* icoGroup;
    QRadioButton* ico16PixelRadio;
    QRadioButton* ico32PixelRadio;
    QRadioButton* ico64PixelRadio;
    QRadioButton* ico16ColourRadio;
    QRadioButton* ico256ColourRadio;
    QRadioButton* icoTrueColourRadio;
    QCheckBox* icoTransparentCheck;
    QLabel* icoColourSwatch;
    QColor icoTransparentColour = Qt::black;

    QLabel* gifHintTop;
    QLabel* gifHintMiddle;
    QLabel* gifHintBottom;
    QLabel* progressLabel;
    QProgressBar* progressGauge;
    ui::SkinButton* generateButton;  // Generate

    // Handlers.
    void loadSettingsOnShow();
    void resetOnActivate();
    void onFormatChanged();
    void onBesideVideoClicked();
    void onToFolderClicked();
    void onFolderEditClicked();
    void onChooseFolderClicked();
    void onJpegQualityChanged();
    void onWebpQualityChanged();
    void onDelayPresetChosen();
    void onDelayEdited();
    void onCycleChanged();
    void onIcoColourPressed();
    void onGenerateClicked();
    void onCloseClicked();
    void onGifSizeSettingChanged();
    void onEstimateDue();

    void paintStrip(QPainter& painter);
    void refreshStrip(bool toEnd);
    void onAddOneAtStartClicked();
    void onRemoveOneAtStartClicked();
    void onAddOneAtEndClicked();
    void onRemoveOneAtEndClicked();
    void onAddTenAtStartClicked();
    void onRemoveTenAtStartClicked();
    void onAddTenAtEndClicked();
    void onRemoveTenAtEndClicked();
    void onPlayClicked();
    void onPauseClicked();
    void onPreviewTick();

    // Escape or the close button: closes, or while a run is busy only stops it.
    void reject() override;

    // The choices of the controls, as a generation run takes them.
    OutputChoices outputChoices() const;
    // The record the preview shows now, -1 for none.
    int64_t previewShown() const { return previewShown_; }
    // Where "Setup.ini" was last written (empty before the first generation).
    std::string settingsWritten() const { return settingsWritten_; }
    // What "Setup.ini" holds now.
    OutputSettings savedSettings() const { return readOutputSettings(settingsPlaces_); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStrip();
    void buildPlayRow();
    void restartPreviewPass();
    void buildDestination();
    void buildFormatGroups();
    void showFormatGroup();
    void applyDestinationRule();
    void stripChanged(const StripChange& change, bool toEnd);
    void trimStrip(StripChange (*change)(FrameList&, int), int count, bool toEnd);
    void setPlaying(bool playing);
    void showRunReport(const GenerationSummary& summary);
    void saveSettings();
    // The size settings (OutputWindowFitting.cpp).
    void buildFitting();
    std::optional<uint64_t> fitUnderBytes() const;  // 0 for no limit; none when unreadable
    bool fitUnderReadable();                        // false, after saying so, when the limit is no size
    void scheduleSizeEstimate();
    void stopSizeEstimate();
    void showGifSizeText(const QString& text);
    void showFittedSummary(const GenerationSummary& summary);

    FfmpegDecoder* decoder_ = nullptr;
    ClipState* clip_ = nullptr;
    FrameList* frames_ = nullptr;
    SetupIniPlaces settingsPlaces_;
    std::string settingsWritten_;
    bool settingsWarned_ = false;  // an unsaved-settings warning is given once, not after every run
    OutputGenerator* generator_ = nullptr;  // the run in progress
    bool generationBusy_ = false;
    std::array<QGroupBox*, 7> groups_{};
    int64_t previewShown_ = -1;  // the record the preview shows
    double endPauseSeconds_ = 0;  // the end pause field's last good value
    std::unique_ptr<GifEstimateJob> estimateJob_;
    int estimateRound_ = 0;  // counts estimates asked for; only the latest is shown
};

extern OutputWindow* outputWindow;

} // namespace fw
