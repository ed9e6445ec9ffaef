#pragma once

#include "CameraSource.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;

namespace tirsa::app {

using namespace Qt::StringLiterals;

// The camera dialog: choose a video source, watch its live picture and take one photo. The photo
// leaves as JPEG bytes through photoTaken and the dialog closes at once. Freed when closed.
class DlgKamera : public QDialog {
    Q_OBJECT
public:
    static inline const QString caption = u"Fotoğraf Çekimi"_s;
    static inline const QString header = u"          Fotoğraf Çekimi"_s;
    static inline const QString prompt = u"Lütfen bir WebCAM veya görüntü kaynağı seçin"_s;
    static inline const QString captureHint = u"Fotoğraf çek"_s;
    static inline const QString closeHint = u"Kapat"_s;
    static inline const QString noDeviceText = u"Makinenizde bir WEBCam veya geçerli video kaynağı yok, fotoğraf çekimi yapamazsınız !!!"_s;
    static constexpr int photoJpegQuality = 90;
    static inline const QSize preferredFrameSize{160, 120};

    // Without a source, the one CameraSource::create() gives is used.
    explicit DlgKamera(QWidget* parent = nullptr, std::unique_ptr<CameraSource> source = {});
    ~DlgKamera() override;

    CameraSource* source() const { return m_source.get(); }
    QComboBox* sourceList() const { return m_sources; }
    QWidget* previewArea() const { return m_preview; }
    QToolButton* captureButton() const { return m_capture; }
    QToolButton* closeButton() const { return m_close; }

    // "Fotoğraf çek": asks the source for one frame; nothing without a running preview.
    void capture();

Q_SIGNALS:
    void photoTaken(const QByteArray& jpeg);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void start();
    void sourceChosen(int index);
    void frameArrived(const QImage& frame);

    std::unique_ptr<CameraSource> m_source;
    QComboBox* m_sources = nullptr;
    QWidget* m_preview = nullptr;
    QToolButton* m_capture = nullptr;
    QToolButton* m_close = nullptr;
    bool m_started = false;
    bool m_filling = false;
};

} // namespace tirsa::app
