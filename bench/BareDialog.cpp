// The floor of the start-up benchmark: a Qt Widgets program that only shows a dialog.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"Kullanıcı"_s, &dialog));
    return dialog.exec();
}
