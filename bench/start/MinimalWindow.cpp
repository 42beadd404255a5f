// The floor of the start-up figure: the smallest Qt Widgets program that shows a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  QWidget janela;
  janela.resize(506, 301);
  janela.show();
  return aplicacao.exec();
}
