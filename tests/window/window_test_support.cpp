#include "window_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <stdexcept>

#include "batch/batch_run.h"
#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "conversion/convert_record.h"
#include "toolkit/screen.h"

namespace ugf2sgf::testing {

WorkingFolder::WorkingFolder() : previous_(QDir::currentPath())
{
    if (!folder_.isValid() || !QDir::setCurrent(folder_.path())) {
        throw std::runtime_error("cannot make and enter a temporary folder");
    }
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(previous_);
}

WindowTestSession::~WindowTestSession()
{
    application_.reset();
    toolkit::Screen->setCursor(toolkit::crDefault);
}

void writeFile(const QString& name, std::string_view bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write " + name.toStdString());
    }
}

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string sampleRecord(std::string_view black, std::string_view white)
{
    std::string record = "[Header]\nLang=JP\nPlayerB=";
    record.append(black).append(",2k,0,\nPlayerW=").append(white).append(",1d,0,\n");
    record += "Size=19\nHdcp=0,6.50\nWinner=W,R\n[Data]\nPD,B1,10\nDP,W2,12\nPP,B3,5\n";
    return record;
}

QByteArray expectedOutput(const std::string& recordName)
{
    const QByteArray record = readFile(QString::fromStdString(recordName));
    const std::string fileBytes = record.toStdString();
    std::string normalised;
    const std::string sgfText = convertRecord(*recordTextOf(fileBytes, normalised, recordTextCapacity));
    return QByteArray(sgfText.data(), static_cast<qsizetype>(sgfText.size()));
}

QByteArray utf8(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void seeAndClose(QMessageBox& box, ErrorBoxSight& sight)
{
    ++sight.timesShown;
    sight.text = box.text();
    sight.plainText = box.textFormat() == Qt::PlainText;
    sight.caption = box.windowTitle();
    sight.icon = box.icon();
    sight.standardButtons = static_cast<int>(box.standardButtons());
    sight.buttonCount = static_cast<int>(box.buttons().size());
    sight.applicationModal = box.isModal() && QApplication::activeModalWidget() == &box;
    sight.mouseCaptured = QWidget::mouseGrabber() != nullptr;
    if (QAbstractButton* ok = box.button(QMessageBox::Ok); ok != nullptr) {
        click(*ok);
    } else {
        box.reject();
    }
}

void click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton);
}

}  // namespace ugf2sgf::testing
