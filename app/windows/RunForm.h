#pragma once
#include "app/core/FrameList.h"
#include "app/core/FrameStrip.h"
#include "app/core/OutputChoices.h"
#include "app/core/SetupIni.h"
#include "ui/BorderlessDialog.h"
#include "ui/VekButton.h"
#include "ui/VekImage.h"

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
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace fw {

class OutputGenerator;
struct GenerationSummary;
class TFFDecoder;
struct ClipState;

// A paint box: the window draws on it in its paint handler.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The output window: the frame strip with its preview, the destination and
// format choices, and Generate. Shown modally after each grab.
class TRUN_FORM : public ui::BorderlessDialog {
    Q_OBJECT
public:
    explicit TRUN_FORM(QWidget* parent = nullptr);
    ~TRUN_FORM() override;

    // The decoder, the clip and the frame list the main window owns; the
    // window reads and trims the list and generates from them.
    void attach(TFFDecoder* decoder, ClipState* clip, FrameList* frames);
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

    ui::TVekImage* Image1;
    ui::TVekButton* VekButton2;  // close

    // Frame strip and preview.
    QLabel* Label17;
    TPaintBox* PaintBox3;
    QScrollArea* ScrollBox1;
    TPaintBox* PaintBox2;
    ui::TVekButton* VekButton3;   // add one at the start
    ui::TVekButton* VekButton9;   // add ten at the start
    ui::TVekButton* VekButton4;   // remove one at the start
    ui::TVekButton* VekButton10;  // remove ten at the start
    ui::TVekButton* VekButton5;   // add one at the end
    ui::TVekButton* VekButton11;  // add ten at the end
    ui::TVekButton* VekButton6;   // remove one at the end
    ui::TVekButton* VekButton12;  // remove ten at the end
    ui::TVekButton* VekButton7;   // play
    ui::TVekButton* VekButton8;   // pause
    QTimer Timer2;

    // Destination and format.
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit1;
    ui::TVekButton* openfolderbutton;
    QComboBox* ComboBox1;
    QLabel* Label12;
    QComboBox* ani_delay1;
    QLineEdit* ani_delay;
    QLabel* Label18;
    QComboBox* CycleTimes;

    QGroupBox* gif_setup;
    QComboBox* ComboBox2;
    QCheckBox* DitherColor;
    QGroupBox* jpeg_setup;
    QSlider* jpeg_quality;
    QLabel* Label8;
    QGroupBox* bmp_setup;
    QRadioButton* bmp_bw;
    QRadioButton* bmp_bw1;
    QRadioButton* bmp_16;
    QRadioButton* bmp_256;
    QRadioButton* bmp_24;
    QGroupBox* tga_setup;
    QRadioButton* tga_bw;
    QRadioButton* tga_256;
    QRadioButton* tga_24;
    QCheckBox* tga_comession;
    QGroupBox* TIF_SETUP;
    QRadioButton* TIF_BW;
    QRadioButton* TIF_256;
    QRadioButton* TIF_24;
    QComboBox* TIF_COMBOBOX1;
    QGroupBox* ICO_SETUP;
    QRadioButton* ico_size_16;
    QRadioButton* ico_size_32;
    QRadioButton* ico_size_64;
    QRadioButton* ico_16;
    QRadioButton* ico_256;
    QRadioButton* ico_32;
    QCheckBox* ico_tc;
    QLabel* ico_c;
    QColor icoColor = Qt::black;

    QLabel* Label13;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label4;
    QProgressBar* Gauge1;
    ui::TVekButton* VekButton1;  // Generate

    // Handlers.
    void FormShow();
    void FormActivate();
    void ComboBox1Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void Edit1Click();
    void openfolderbuttonClick();
    void jpeg_qualityChange();
    void ani_delay1Change();
    void ani_delayChange();
    void CycleTimesChange();
    void ico_cMouseDown();
    void VekButton1Click();
    void VekButton2Click();

    void paintStrip(QPainter& painter);
    void refreshStrip(bool toEnd);
    void VekButton3Click();
    void VekButton4Click();
    void VekButton5Click();
    void VekButton6Click();
    void VekButton9Click();
    void VekButton10Click();
    void VekButton11Click();
    void VekButton12Click();
    void VekButton7Click();
    void VekButton8Click();
    void Timer2Timer();

    // Escape or the close button: closes, or while a run is busy only stops it.
    void reject() override;

    // The choices of the controls, as a generation run takes them.
    OutputChoices outputChoices() const;
    // The record the preview shows now, -1 for none.
    int64_t previewShown() const { return previewShown_; }
    // Where "Setup.ini" was last written (empty before the first generation).
    std::string settingsWritten() const { return settingsWritten_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStrip();
    void buildDestination();
    void buildFormatGroups();
    void showFormatGroup();
    void applyDestinationRule();
    void stripChanged(const StripChange& change, bool toEnd);
    void trimStrip(StripChange (*change)(FrameList&, int), int count, bool toEnd);
    void setPlaying(bool playing);
    void showFailures(const GenerationSummary& summary);
    void saveSettings();

    TFFDecoder* decoder_ = nullptr;
    ClipState* clip_ = nullptr;
    FrameList* frames_ = nullptr;
    SetupIniPlaces settingsPlaces_;
    std::string settingsWritten_;
    bool settingsWarned_ = false;  // an unsaved-settings warning is given once, not after every run
    OutputGenerator* generator_ = nullptr;  // the run in progress
    bool generationBusy_ = false;
    std::array<QGroupBox*, 6> groups_{};
    int64_t previewShown_ = -1;  // the record the preview shows
};

extern TRUN_FORM* RUN_FORM;

} // namespace fw
