// nimbral-imagens FOLDER: draws the main window's 27 group pictures into FOLDER (the build runs
// it into bin/Imagens): for each group the button, the highlighted button and the title.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "manager/main/MenuQuadrel.h"

namespace {

// pontos goes to setPixelSize, so it counts pixels and the text keeps its proportion to the
// fixed-size pictures at any screen resolution. Vertical centring is added here; callers give only
// the horizontal side.
void Escreve(QPainter& pintor, const QRect& area, const QString& texto, int pontos, QColor cor,
             Qt::Alignment alinhamento) {
  QFont fonte(QStringLiteral("DejaVu Sans"));
  fonte.setPixelSize(pontos);
  fonte.setBold(true);
  pintor.setFont(fonte);
  pintor.setPen(cor);
  pintor.drawText(area, alinhamento | Qt::AlignVCenter, texto);
}

// Paints in layers, each over the one before: background, gradient body with its outline, badge
// with the group number, title. destacado changes colours only, so the two pictures of a group
// line up exactly when one replaces the other.
QImage Botao(int grupo, const QString& titulo, bool destacado) {
  using nimbral::kAlturaBotao;
  using nimbral::kLarguraBotao;
  QImage imagem(kLarguraBotao, kAlturaBotao, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the corners outside the rounded outline are painted
  // by nothing else.
  imagem.fill(QColor(0xf4, 0xf6, 0xf9));
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, 0, kAlturaBotao);
  fundo.setColorAt(0, destacado ? QColor(0xf6, 0xa0, 0x3c) : QColor(0xfd, 0xfe, 0xff));
  fundo.setColorAt(1, destacado ? QColor(0xd9, 0x6a, 0x10) : QColor(0xc9, 0xd9, 0xea));
  QPainterPath contorno;
  // The half-pixel inset puts the one-pixel outline on pixel centres, from 0.5 to 200.5 across a
  // width of 201, so antialiasing does not spread it over two pixels.
  contorno.addRoundedRect(QRectF(0.5, 0.5, kLarguraBotao - 1, kAlturaBotao - 1), 5, 5);
  pintor.fillPath(contorno, fundo);
  pintor.setPen(destacado ? QColor(0x9c, 0x45, 0x00) : QColor(0x6f, 0x8f, 0xb3));
  pintor.drawPath(contorno);
  QRect marca(4, 4, 26, kAlturaBotao - 8);
  pintor.setBrush(destacado ? QColor(Qt::white) : QColor(0x1f, 0x6f, 0xb5));
  // Otherwise the badge would get an outline in the border colour still set on the pen.
  pintor.setPen(Qt::NoPen);
  pintor.drawRoundedRect(marca, 3, 3);
  QColor corMarca = destacado ? QColor(0xd9, 0x6a, 0x10) : QColor(Qt::white);
  Escreve(pintor, marca, QStringLiteral("F%1").arg(grupo), 11, corMarca, Qt::AlignHCenter);
  QColor corTexto = destacado ? QColor(Qt::white) : QColor(0x0b, 0x3d, 0x6e);
  // The badge takes x 4 to 29; the title starts at 36 and is 201 - 40 = 161 wide, which leaves 4
  // pixels free at the right.
  Escreve(pintor, QRect(36, 0, kLarguraBotao - 40, kAlturaBotao), titulo, 13, corTexto,
          Qt::AlignLeft);
  return imagem;
}

QImage Titulo(const QString& titulo) {
  using nimbral::kAlturaTitulo;
  using nimbral::kLarguraTitulo;
  QImage imagem(kLarguraTitulo, kAlturaTitulo, QImage::Format_RGB32);
  QPainter pintor(&imagem);
  pintor.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, kLarguraTitulo, 0);
  fundo.setColorAt(0, QColor(0x0b, 0x3d, 0x6e));
  fundo.setColorAt(0.7, QColor(0x4f, 0x9a, 0xd8));
  fundo.setColorAt(1, QColor(0xf4, 0xf6, 0xf9));
  // The gradient covers the whole picture, so no fill is needed before it.
  pintor.fillRect(imagem.rect(), fundo);
  pintor.fillRect(QRect(0, kAlturaTitulo - 4, kLarguraTitulo, 4), QColor(0xf6, 0xa0, 0x3c));
  // The area is 4 pixels shorter than the picture, which centres the title in the part above the
  // strip.
  Escreve(pintor, QRect(14, 0, kLarguraTitulo - 20, kAlturaTitulo - 4), titulo, 20,
          QColor(Qt::white), Qt::AlignLeft);
  return imagem;
}

bool Grava(const QImage& imagem, const QDir& pasta, const std::string& arquivo) {
  // The table's names start with "Imagens/"; the folder given replaces it.
  QString nome = QString::fromStdString(arquivo).section('/', 1);
  if (imagem.save(pasta.filePath(nome), "JPG", 92)) return true;
  std::fprintf(stderr, "nimbral-imagens: cannot write %s\n", qPrintable(pasta.filePath(nome)));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nimbral-imagens FOLDER\n");
    return 2;
  }
  // Drawing text with QFont needs the application object, even though no window is shown.
  QGuiApplication aplicacao(argc, argv);
  QDir pasta(QString::fromLocal8Bit(argv[1]));
  // Creates the folder with any missing parents; one that already exists counts as success.
  if (!pasta.mkpath(QStringLiteral("."))) return 1;
  bool certo = true;
  for (int grupo = 1; grupo <= 9; ++grupo) {
    QString titulo = QString::fromUtf8(nimbral::TabelaMenu()[grupo - 1].titulo);
    // Grava stands left of && so that it runs even after an earlier failure: one bad file does not
    // stop the rest, but the exit code is still 1.
    certo = Grava(Botao(grupo, titulo, false), pasta, nimbral::ImagemNormal(grupo)) && certo;
    certo = Grava(Botao(grupo, titulo, true), pasta, nimbral::ImagemDestacada(grupo)) && certo;
    certo = Grava(Titulo(titulo), pasta, nimbral::ImagemTitulo(grupo)) && certo;
  }
  return certo ? 0 : 1;
}
