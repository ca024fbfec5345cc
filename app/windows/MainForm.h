#pragma once
#include "app/core/ClipState.h"
#include "app/core/FrameList.h"
#include "app/core/VideoSource.h"
#include "app/windows/ProductAddresses.h"
#include "platform/decoder/FFDecoder.h"
#include "ui/HelpViewer.h"
#include "ui/VekButton.h"
#include "ui/VekImage.h"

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

// The main window: a borderless face with rounded corners that carries the
// preview, the timeline, the output choices and the bottom-row commands.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The program's folder, ending in a separator.
    QString appDir;
    // The last file the output window wrote; empty until then.
    QString lastOutputPath;
    ProductAddresses addresses;

    // The clip workspace the main window owns: the record of the loaded clip
    // and the choices, the program's one decoder, the source that decodes for
    // the preview, and the grabbed frames the output window works on.
    ClipState clip;
    TFFDecoder FAVProbe;
    VideoSource video{FAVProbe, clip};
    FrameList frameList;

    ui::TVekImage* MAIN_IMAGE;
    ui::TVekImage* main_button3;  // hidden: the message box's face sheet

    // Title bar and bottom row.
    ui::TVekButton* MIN_BUTTON;
    ui::TVekButton* EXIT_BUTTON;
    ui::TVekButton* HELP_BUTTON;
    ui::TVekButton* ABOUT_BUTTON;
    ui::TVekButton* HOME_BUTTON;
    ui::TVekButton* EMAIL_BUTTON;
    ui::TVekButton* VekButton3;

    // Video source.
    ui::TVekButton* OPEN_BUTTON;
    QLineEdit* path;
    QLabel* duration_info;
    QLabel* frame_info;
    QLabel* size_info;
    QLabel* aspect_info;
    QLabel* fps_info;
    QLabel* work_info;

    // Preview and transport row.
    QFrame* Panel3;
    ui::TVekButton* PLAY_BUTTON;
    ui::TVekButton* PAUSE_BUTTON;
    ui::TVekButton* STOP_BUTTON;
    ui::TVekButton* PREV_BUTTON;
    ui::TVekButton* NEXT_BUTTON;
    ui::TVekButton* CAP_BUTTON;

    // Output choices.
    QComboBox* ComboBox2;
    QSpinBox* pic_width;
    QSpinBox* pic_height;
    QCheckBox* CheckBox5;
    QComboBox* ComboBox1;
    QDoubleSpinBox* IPS;
    QLabel* total_info;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QSpinBox* row_info;
    QSpinBox* col_info;
    QSpinBox* space_info;
    ui::TVekButton* VekButton1;
    ui::TVekImage* effects_Image;
    QLabel* Label11;
    ui::TVekButton* RUN_BUTTON;

    // Preview, timeline and playback.
    ui::TVekImage* display;
    ui::TVekImage* PaintBox1;  // the seek bar
    QImage Image1;             // the seek bar's background
    QImage Image2;             // one column of its progress fill
    ui::TMouseControl* Panel1; // start marker
    ui::TMouseControl* Panel2; // end marker
    ui::TVekImage* Image3;
    ui::TVekImage* Image4;
    ui::TVekImage* work_image; // the range strip between the markers
    QToolButton* SpeedButton1;  // Set Start
    QToolButton* SpeedButton2;  // Set End
    QLineEdit* SH_EDIT;
    QLineEdit* SM_EDIT;
    QLineEdit* SS_EDIT;
    QLineEdit* EH_EDIT;
    QLineEdit* EM_EDIT;
    QLineEdit* ES_EDIT;
    QTimer* Timer1;            // playback refresh

    // Opening a video.
    void OPEN_BUTTONClick();
    // Opens `file` as the open dialog's choice does (a file named on the
    // command line or dropped on the window).
    void openClip(const QString& file);

    // Timeline.
    void PaintBox1Paint();
    void PaintBox1MouseDown(int x);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void startEditChange(QLineEdit* edit);
    void endEditChange(QLineEdit* edit);
    std::array<QLineEdit*, 3> startEdits() const { return {SH_EDIT, SM_EDIT, SS_EDIT}; }
    std::array<QLineEdit*, 3> endEdits() const { return {EH_EDIT, EM_EDIT, ES_EDIT}; }
    void dropMarker(const QWidget* marker);
    void updateRangeSummary();
    void updateRangeStrip();
    int markerLeft(int64_t frame) const;

    // Playback.
    void PLAY_BUTTONClick();
    void PAUSE_BUTTONClick();
    void STOP_BUTTONClick();
    void PREV_BUTTONClick();
    void NEXT_BUTTONClick();
    void Timer1Timer();
    void displayClick();

    // Capture.
    void CAP_BUTTONClick();

    // Commands of the shell.
    void MIN_BUTTONClick();
    void EXIT_BUTTONClick();
    void HELP_BUTTONClick();
    void ABOUT_BUTTONClick();
    void HOME_BUTTONClick();
    void EMAIL_BUTTONClick();
    void VekButton3Click();
    void pathKeyPress();

    // Output choices, the effects chooser and Run (MainFormOutput.cpp).
    void ComboBox2Change();
    void CheckBox5Click();
    void pic_widthChange();
    void pic_heightChange();
    void pic_sizeKeyPress();
    void ComboBox1Change();
    void IPSChange();
    void RadioButtonClick();
    void wallGridChange();
    void VekButton1Click();
    void RUN_BUTTONClick();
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
    void buildShellButtons();
    void connectOutputChoices();
    void buildTimeline();
    void connectClipHandlers();

    void showFrame(const FrameBitmap& frame);
    void showPosition(int64_t us);
    void showTimeInEdits(const std::array<QLineEdit*, 3>& triple, int64_t us);
    void setTransport(bool play, bool pause, bool stop);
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
};

extern TForm1* Form1;

} // namespace fw
