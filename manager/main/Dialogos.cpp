/*
 * Implements the Dialogos interface with Qt's standard modal boxes and file dialogs. Callers get
 * the one shared instance from DialogosQt() and pass UTF-8 text and the owner window; each call
 * blocks until the user has closed the dialog. A chosen path comes back through the same string
 * argument that suggested the starting point, which stays unchanged on cancel.
 */
#include "manager/main/Dialogos.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

namespace nimbral {

namespace {

QString Q(const std::string& texto) {
  return QString::fromStdString(texto);
}

class DialogosReais final : public Dialogos {
 public:
  bool Pergunta(QWidget* dono, const std::string& texto, const std::string& titulo) override {
    // Yes is the preselected button, so Enter confirms; No and closing the box both give false.
    return QMessageBox::question(dono, Q(titulo), Q(texto), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
  }

  Janela::Resposta PerguntaSimNaoCancelar(QWidget* dono, const std::string& texto,
                                          const std::string& titulo) override {
    switch (QMessageBox::question(dono, Q(titulo), Q(texto),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
      case QMessageBox::Yes:
        return Janela::Resposta::Sim;
      case QMessageBox::No:
        return Janela::Resposta::Nao;
      // Closing the box counts as Cancel too.
      default:
        return Janela::Resposta::Cancelar;
    }
  }

  void MostraErro(QWidget* dono, const std::string& texto, const std::string& titulo) override {
    QMessageBox::critical(dono, Q(titulo), Q(texto), QMessageBox::Ok);
  }

  void Informa(QWidget* dono, const std::string& texto) override {
    QMessageBox::information(dono, QStringLiteral("Nimbral"), Q(texto), QMessageBox::Ok);
  }

  void Avisa(QWidget* dono, const std::string& texto, const std::string& titulo) override {
    QMessageBox::warning(dono, Q(titulo), Q(texto), QMessageBox::Ok);
  }

  bool SelecionaPasta(QWidget* dono, std::string& pasta, const std::string& titulo) override {
    QString escolhida = QFileDialog::getExistingDirectory(dono, Q(titulo), Q(pasta));
    // getExistingDirectory returns an empty string on cancel.
    if (escolhida.isEmpty()) return false;
    pasta = escolhida.toStdString();
    return true;
  }

  bool SalvaArquivo(QWidget* dono, std::string& arquivo, const std::string& extensao,
                    const std::string& filtro) override {
    QFileDialog dialogo(dono);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without an extension: with "txt", "dados" comes back as "dados.txt".
    dialogo.setDefaultSuffix(Q(extensao));
    dialogo.setNameFilter(Q(filtro));
    dialogo.selectFile(Q(arquivo));
    // exec() has to run first, since selectedFiles() holds the user's choice only afterwards.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return false;
    arquivo = dialogo.selectedFiles().first().toStdString();
    return true;
  }

  void MostraAjuda(QWidget* dono, int contexto) override {
    // 0 asks for the summary; any other number goes into the text, so 12 shows "Tópico de ajuda nº
    // 12".
    QString topico = contexto == 0 ? QStringLiteral("Sumário da ajuda")
                                   : QStringLiteral("Tópico de ajuda nº %1").arg(contexto);
    QMessageBox::information(
        dono, QStringLiteral("Nimbral - Ajuda"),
        topico + QStringLiteral("\n\nO arquivo de ajuda não acompanha esta versão.\n\n"
                                "F1 a F9: grupos do menu\nAlt+<Letra>: opção do menu atual\n"
                                "Enter: executa a opção selecionada\nF12: ajuda"));
  }
};

}  // namespace

Dialogos& DialogosQt() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference; the class has no data members, so they share no state through it.
  static DialogosReais dialogos;
  return dialogos;
}

}  // namespace nimbral
