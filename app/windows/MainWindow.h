#pragma once
#include "app/core/ClipState.h"
#include "app/core/FrameList.h"
#include "app/core/VideoSource.h"
#include "app/windows/ProductAddresses.h"
#include "platform/decoder/FfmpegDecoder.h"
#include "ui/HelpViewer.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace fw {

class CropEditor;

// The main window: a borderless face with rounded corners that carries the
// preview, the timeline, the output choices and the bottom-row commands.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's folder, ending in a separator.
    QString appDir;
    // The last file the output window wrote; empty until then.
    QString lastOutputPath;
    ProductAddresses addresses;

    // The clip workspace the main window owns: the record of the loaded clip
    // and the choices, the program's one decoder, the source that decodes for
    // the preview, and the grabbed frames the output window works on.
    ClipState clip;
    FfmpegDecoder decoder;
    VideoSource video{decoder, clip};
    FrameList frameList;

    ui::SkinImage* faceImage;
    ui::SkinImage* messageFaceSheet;  // hidden: the message box's face sheet

    // Title bar and bottom row.
    ui::SkinButton* minimizeButton;
    ui::SkinButton* exitButton;
    ui::SkinButton* helpButton;
    ui::SkinButton* aboutButton;
    ui::SkinButton* homeButton;
    ui::SkinButton* emailButton;
    ui::SkinButton* showOutputButton;

    // Video source.
    ui::SkinButton* openButton;
    QLineEdit* pathEdit;
    QLabel* durationLabel;
    QLabel* frameCountLabel;
    QLabel* sizeLabel;
    QLabel* aspectLabel;
    QLabel* frameRateLabel;
    QLabel* workAreaLabel;

    // Preview and transport row.
    QFrame* previewPanel;
    ui::SkinButton* playButton;
    ui::SkinButton* pauseButton;
    ui::SkinButton* stopButton;
    ui::SkinButton* previousButton;
    ui::SkinButton* nextButton;
    ui::SkinButton* captureButton;

    // Output choices.
    QComboBox* sizeModeCombo;
    QSpinBox* widthSpin;
    QSpinBox* heightSpin;
    QCheckBox* constrainCheck;
    QComboBox* filterCombo;
    QDoubleSpinBox* rateSpin;
    QComboBox* speedCombo;
    CropEditor* cropEditor;
    QLabel* totalLabel;
    QRadioButton* generalRadio;
    QRadioButton* tvWallRadio;
    QSpinBox* rowsSpin;
    QSpinBox* columnsSpin;
    QSpinBox* spacingSpin;
    ui::SkinButton* effectButton;
    ui::SkinImage* effectIcon;
    QLabel* effectNameLabel;
    ui::SkinButton* runButton;

    // Preview, timeline and playback.
    ui::SkinImage* previewImage;
    ui::SkinImage* seekBar;  // the seek bar
    QImage seekBarBackground;             // the seek bar's background
    QImage seekBarFill;             // one column of its progress fill
    ui::MouseControl* startMarker; // start marker
    ui::MouseControl* endMarker; // end marker
    ui::SkinImage* startMarkerImage;
    ui::SkinImage* endMarkerImage;
    ui::SkinImage* rangeStrip; // the range strip between the markers
    QToolButton* setStartButton;  // Set Start
    QToolButton* setEndButton;  // Set End
    QLineEdit* startHoursEdit;
    QLineEdit* startMinutesEdit;
    QLineEdit* startSecondsEdit;
    QLineEdit* endHoursEdit;
    QLineEdit* endMinutesEdit;
    QLineEdit* endSecondsEdit;
    QTimer* playbackTimer;            // playback refresh

    // Opening a video.
    void onOpenClicked();
    // Opens `file` as the open dialog's choice does (a file named on the
    // command line or dropped on the window).
    void openClip(const QString& file);

    // Timeline.
    void paintSeekBar();
    void onSeekBarPressed(int x);
    void onSetStartClicked();
    void onSetEndClicked();
    void onStartEditChanged(QLineEdit* edit);
    void onEndEditChanged(QLineEdit* edit);
    std::array<QLineEdit*, 3> startEdits() const { return {startHoursEdit, startMinutesEdit, startSecondsEdit}; }
    std::array<QLineEdit*, 3> endEdits() const { return {endHoursEdit, endMinutesEdit, endSecondsEdit}; }
    void dropMarker(const QWidget* marker);
    void updateRangeSummary();
    void updateRangeStrip();
    int markerLeft(int64_t frame) const;

    // Playback.
    void onPlayClicked();
    void onPauseClicked();
    void onStopClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onPlaybackTick();
    void onPreviewClicked();

    // Capture.
    void onCaptureClicked();

    // Commands of the shell.
    void onMinimizeClicked();
    void onExitClicked();
    void onHelpClicked();
    void onAboutClicked();
    void onHomeClicked();
    void onEmailClicked();
    void onShowOutputClicked();
    void onPathKeyPressed();

    // Output choices, the effects chooser and Run (MainWindowOutput.cpp).
    void onSizeModeChanged();
    void onConstrainClicked();
    void onWidthChanged();
    void onHeightChanged();
    void onSizeKeyPressed();
    // Takes a width or height still being typed, as leaving its edit does
    // (before Run and Capture use the size).
    void finishSizeEdits();
    void onFilterChanged();
    void onRateChanged();
    void onLayoutClicked();
    void onWallGridChanged();
    void onEffectClicked();
    void onRunClicked();
    // Crop and speed (MainWindowCrop.cpp).
    void onSpeedChosen();
    void onCropChanged();
    // After a video opened: the saved speed, and the saved crop when it fits.
    void startCropAndSpeed();
    // After a video opened: the size becomes the video's with "Original Size"
    // selected and the proportion box applied; every other choice stays.
    void resetOutputSize();
    // The effect the chooser picked (its tag): name, icon and the clip record.
    void showEffect(int tag);
    // Shows the decoder's last picture again, so a new effect shows at once.
    void redrawPreview();

    // The help viewer once the Help button opened it.
    ui::HelpViewer* helpViewer() const { return helpViewer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSourceArea();
    void buildTransportRow();
    void buildOutputChoices();
    void buildCropAndSpeed();
    void buildShellButtons();
    void connectOutputChoices();
    void buildTimeline();
    void connectClipHandlers();

    void showFrame(const FrameBitmap& frame);
    void showPosition(int64_t us);
    void showTimeInEdits(const std::array<QLineEdit*, 3>& triple, int64_t us);
    void setTransport(bool play, bool pause, bool stop);
    void followSize(QSpinBox* follower, int value);
    void setBusy(bool busy);  // the hourglass on the window and the preview
    bool seekWithHourglass(int64_t us);
    bool hookEvent(QObject* watched, QEvent* event);
    bool keyPreview(QObject* watched, QEvent* event);
    bool fileDrop(QObject* watched, QEvent* event);
    void rangeEditChange(const std::array<QLineEdit*, 3>& triple, QLineEdit* changed, bool end);

    FrameBitmap displayCanvas_;   // the preview, composed at the screen's pixel ratio
    FrameBitmap shownFrame_;      // the frame as drawn (scaled, with the effect)
    QImage seekBarBuffer_;
    bool dragActive_ = false;
    int dragLastX_ = 0;
    bool hookInstalled_ = false;

    QPointer<ui::HelpViewer> helpViewer_;
    bool centred_ = false;
    bool speedRestored_ = false;  // the saved speed is taken once, with the first video
};

extern MainWindow* mainWindow;

} // namespace fw
