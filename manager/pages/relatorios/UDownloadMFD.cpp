/*
 * Downloads the detail tape to a file and, as a separate step, formats that file, with the page
 * that starts both. The steps share the state behind Estado(): Inicia stores the type, range,
 * owner and path there and raises baixado on success, and Formata works from those stored values,
 * not from what the page shows by then. On the page, TipoClick decides which range fields are in
 * use and btnIniciarClick reads the same choice to fill the range.
 */
#include "manager/pages/relatorios/UDownloadMFD.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "manager/calls/Auxiliar.h"
#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"
#include "manager/pages/kit/SegundoPlano.h"
#include "platform/Folders.h"

namespace nimbral {

// A function static, so each DownloadMFD object works on the same state and a recreated page finds
// the earlier download.
DownloadFitaDetalhe& DownloadMFD::Estado() {
  static DownloadFitaDetalhe estado;
  return estado;
}

bool DownloadMFD::Inicia(const std::string& tipo, const std::string& inicial,
                         const std::string& final, const std::string& proprietario) {
  DownloadFitaDetalhe& estado = Estado();
  // Stored before the call because Formata has to pass the library the same type, range and owner
  // as the download did.
  estado.tipo = tipo;
  estado.inicial = inicial;
  estado.final = final;
  estado.proprietario = proprietario;
  estado.arquivoDownload = platform::HostProgramFolder() + "DownloadMFD.txt";
  return Operacao(
      "-> Lendo Memória da Fita-Detalhe",
      [&] {
        // Converted into locals first: the worker reads these and does not touch the shared state.
        const Texto1252 arquivo = Texto1252::DeUtf8(estado.arquivoDownload);
        const Texto1252 t = Texto1252::DeUtf8(tipo), i = Texto1252::DeUtf8(inicial),
                        f = Texto1252::DeUtf8(final), p = Texto1252::DeUtf8(proprietario);
        // A month's tape takes minutes: the read runs on a worker.
        const int32_t resultado =
            ChamadaEmSegundoPlano([&] { return ECF_DownloadMFD(arquivo, t, i, f, p); });
        // Tested before the result is judged, so a stopped download never reaches the line that
        // sets baixado, even if the library reports success.
        if (Parado()) {
          // Nothing follows a stopped download: the file is not offered for formatting.
          ArquivoDaParada(MostraErroImpressora(resultado), estado.arquivoDownload);
          Log(kInterrompida);
          return false;
        }
        if (!MostraErroImpressora(resultado)) {
          Log("<- " + MsgFalha);
          return false;
        }
        // Set after the stop and error checks have both passed; this is what lets Formata run.
        estado.baixado = true;
        Log("-> " + MsgSucesso + " Clique no botão formatar!");
        return true;
      },
      Fechamento::Nenhum);
}

bool DownloadMFD::Formata() {
  DownloadFitaDetalhe& estado = Estado();
  if (!estado.baixado) {
    Informa("É necessário previamente executar DownloadMFD!");
    return false;
  }
  // Taken down before the library is called, so a formatting that fails uses the download up as
  // well, and the next click gets the message above until a new download is made.
  estado.baixado = false;
  estado.arquivoFormatado = platform::HostProgramFolder() + "LeituraMFD.txt";
  return Operacao(
      "-> Formatando dados MFD",
      [&] {
        const Texto1252 origem = Texto1252::DeUtf8(estado.arquivoDownload),
                        destino = Texto1252::DeUtf8(estado.arquivoFormatado),
                        t = Texto1252::DeUtf8(estado.tipo), i = Texto1252::DeUtf8(estado.inicial),
                        f = Texto1252::DeUtf8(estado.final),
                        p = Texto1252::DeUtf8(estado.proprietario);
        // Called directly, without the worker the download uses. The type, range and owner follow
        // in the same order as in ECF_DownloadMFD.
        if (!MostraErroImpressora(
                ECF_FormatoDadosMFD(origem, destino, Texto1252("0"), t, i, f, p))) {
          Log("<- " + MsgFalha);
          return false;
        }
        Log("<- " + MsgSucesso + " Arquivo LeituraMFD.txt gerado com sucesso\"");
        return true;
      },
      Fechamento::Nenhum);
}

namespace {

// The label of the form row that holds campo beside another field.
QWidget* RotuloDaLinha(QWidget& pagina, QWidget* campo) {
  // Goes through each form layout of the page and each of its rows. A row matches only if its
  // field side is a nested layout holding campo; a widget placed directly in the row has no layout
  // there and is passed over.
  for (QFormLayout* form : pagina.findChildren<QFormLayout*>()) {
    for (int linha = 0; linha < form->rowCount(); ++linha) {
      QLayoutItem* item = form->itemAt(linha, QFormLayout::FieldRole);
      if (item && item->layout() && item->layout()->indexOf(campo) >= 0) {
        QLayoutItem* rotulo = form->itemAt(linha, QFormLayout::LabelRole);
        return rotulo ? rotulo->widget() : nullptr;
      }
    }
  }
  // No row holds campo; callers have to cope with null, as TipoClick does.
  return nullptr;
}

}  // namespace

TfrmDownloadMFD::TfrmDownloadMFD()
    : PageWidget("TfrmDownloadMFD", QStringLiteral("Leitura Fita Detalhe"), 45) {
  Formulario f(this);
  // The order matters: the index becomes the type text sent to the library, "0", "1" or "2", and
  // TipoClick compares against the same numbers.
  rgTipo_ =
      f.Opcoes("rgTipo", QStringLiteral("Tipo Download"),
               {QStringLiteral("Completa"), QStringLiteral("Por Data"), QStringLiteral("Por COO")});
  std::tie(dtpDataInicial_, editInicial_) =
      f.DataENumero("dtpDataInicial", "editInicial", QStringLiteral("Data/COO Inicial:"));
  std::tie(dtpDataFinal_, editFinal_) =
      f.DataENumero("dtpDataFinal", "editFinal", QStringLiteral("Data/COO Final:"));
  // Looked up after the rows exist, since the search finds a label through the date field in its
  // row.
  rotuloInicial_ = RotuloDaLinha(*this, dtpDataInicial_);
  rotuloFinal_ = RotuloDaLinha(*this, dtpDataFinal_);
  editNumProprietario_ = f.Numero("editNumProprietario", QStringLiteral("Proprietário: "), 9);
  editNumProprietario_->setToolTip(
      QStringLiteral("Disponível apenas para versões anteriores a 01.00.08 e 03.03.04"));
  f.Dica("DicaArquivo", QStringLiteral("Salva em arquivo"));
  connect(rgTipo_, &GrupoOpcoes::mudou, this, &TfrmDownloadMFD::TipoClick);
  connect(f.Botao("btnIniciar", QStringLiteral("Iniciar")), &QPushButton::clicked, this,
          &TfrmDownloadMFD::btnIniciarClick);
  connect(f.Botao("btnFormatar", QStringLiteral("Formatar")), &QPushButton::clicked, this,
          &TfrmDownloadMFD::btnFormatarClick);
  f.Parar(logica_);
}

void TfrmDownloadMFD::Abre() {
  const QString hoje = QString::fromStdString(
      FormataData(platform::ToLocalTime(platform::CurrentClock().WallNow())));
  dtpDataInicial_->setText(hoje);
  dtpDataFinal_->setText(hoje);
  rgTipo_->Botao(0)->setFocus();
  // A click instead of a plain index change, so the choice arrives at TipoClick through mudou and
  // the range fields start hidden.
  rgTipo_->Botao(0)->click();
}

void TfrmDownloadMFD::TipoClick(int tipo) {
  const bool porData = tipo == 1, porCoo = tipo == 2;
  // The whole tape has no range, so the COO numbers are emptied; the dates stay and come back if
  // dates are chosen again.
  if (tipo == 0) {
    editInicial_->clear();
    editFinal_->clear();
  }
  // Only the fields the chosen download uses are shown: none for the whole tape.
  for (QLineEdit* data : {dtpDataInicial_, dtpDataFinal_}) {
    data->setEnabled(porData);
    data->setVisible(porData);
  }
  for (QLineEdit* numero : {editInicial_, editFinal_}) {
    numero->setEnabled(porCoo);
    numero->setVisible(porCoo);
  }
  for (QWidget* rotulo : {rotuloInicial_, rotuloFinal_}) {
    // The label serves both the date and the COO field of its row, so it is hidden just for the
    // whole tape. It can be null when no row was found.
    if (rotulo) rotulo->setVisible(porData || porCoo);
  }
  // The owner can be typed for the whole tape and for COO, not for dates.
  editNumProprietario_->setEnabled(!porData);
}

void TfrmDownloadMFD::btnIniciarClick() {
  const int tipo = rgTipo_->Indice();
  // Both stay empty for the whole tape and are passed on that way.
  std::string inicial, final;
  if (tipo == 1) {
    // The first date that fails ends the click, so the final date is not checked until the initial
    // one is filled.
    if (!DataPreenchida(dtpDataInicial_, QStringLiteral("Data Inicial")) ||
        !DataPreenchida(dtpDataFinal_, QStringLiteral("Data Final"))) {
      return;
    }
    inicial = dtpDataInicial_->text().toStdString();
    final = dtpDataFinal_->text().toStdString();
  } else if (tipo == 2) {
    // The COO numbers go on as typed, with no check here for empty fields.
    inicial = editInicial_->text().toStdString();
    final = editFinal_->text().toStdString();
  }
  logica_.Inicia(std::to_string(tipo), inicial, final, editNumProprietario_->text().toStdString());
}

void TfrmDownloadMFD::btnFormatarClick() {
  logica_.Formata();
}

}  // namespace nimbral
