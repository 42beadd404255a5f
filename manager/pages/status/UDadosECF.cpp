/*
 * Reads the printer's identity and basic software data in a single call, turns the raw fields into
 * display text and puts them in read-only edits. All formatting happens in Le, so the page only
 * copies strings. A failed call leaves both the caller's values and the page as they were.
 */
#include "manager/pages/status/UDadosECF.h"

#include <QGroupBox>
#include <QLineEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formatos.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool DadosECF::Le(Valores& v) {
  // The call fills these texts in place, so each is created beforehand with its field's length in
  // blanks: six characters for the date and six for the time, for example.
  Texto1252 marca = Texto1252::Brancos(15), modelo = Texto1252::Brancos(20),
            versao = Texto1252::Brancos(8), serie = Texto1252::Brancos(20),
            gt = Texto1252::Brancos(18), proprietarios = Texto1252::Brancos(4),
            data = Texto1252::Brancos(6), hora = Texto1252::Brancos(6);
  return Operacao("-> Lendo Dados do ECF", [&] {
    // Only a return of 1 counts as success; with any other value v is not touched.
    if (ECF_LeDadosECF(marca, modelo, versao, serie, gt, proprietarios, data, hora) != 1) {
      return false;
    }
    // The order must match the members of Valores. The grand total is formatted from the raw
    // bytes, and when that gives no value the plain reading is shown instead. Date and time gain
    // two separators each, growing from six characters to eight.
    v = {Lido(marca),
         Lido(modelo),
         Lido(versao),
         Lido(serie),
         CentavosComoTexto(gt.Bytes()).value_or(Lido(gt)),
         Lido(proprietarios),
         DataComBarras(Lido(data)),
         HoraComDoisPontos(Lido(hora))};
    return true;
  });
}

TfrmDadosECF::TfrmDadosECF()
    : PaginaCaptura("TfrmDadosECF", QStringLiteral("Dados do Emissor de Cupom Fiscal"), 40) {
  Formulario f(this);
  edtMarca_ = f.Mostrador("edtMarca", QStringLiteral("Marca:"));
  edtModelo_ = f.Mostrador("edtModelo", QStringLiteral("Modelo:"));
  edtVersao_ = f.Mostrador("edtVersao", QStringLiteral("Versão do Software Básico:"));
  edtNroSerie_ = f.Mostrador("edtNroSerie", QStringLiteral("Número de Série:"));
  edtGrandeTotal_ = f.Mostrador("edtGrandeTotal", QStringLiteral("Grande Total:"));
  edtNumProprietarios_ =
      f.Mostrador("edtNumProprietarios", QStringLiteral("Numero de Proprietários:"));
  auto* grupo = new QGroupBox(QStringLiteral("Dados Software Básico"), this);
  grupo->setObjectName(QStringLiteral("grpSoftwareBasico"));
  // A second Formulario lays out the two software edits inside the group box, which then enters
  // the page as one block.
  Formulario g(grupo);
  edtDataSoftBasico_ = g.Mostrador("edtDataSoftBasico", QStringLiteral("Data Gravação:"));
  edtHoraSoftBasico_ = g.Mostrador("edtHoraSoftBasico", QStringLiteral("Hora Gravação:"));
  f.Bloco(grupo);
  BotaoCaptura(f, "btnOK", QStringLiteral("&Capturar"));
}

void TfrmDadosECF::Captura() {
  DadosECF::Valores v;
  if (!logica_.Le(v)) return;
  // The strings are already UTF-8, so they need no code page conversion here.
  edtMarca_->setText(QString::fromStdString(v.marca));
  edtModelo_->setText(QString::fromStdString(v.modelo));
  edtVersao_->setText(QString::fromStdString(v.versao));
  edtNroSerie_->setText(QString::fromStdString(v.numeroSerie));
  edtGrandeTotal_->setText(QString::fromStdString(v.grandeTotal));
  edtNumProprietarios_->setText(QString::fromStdString(v.proprietarios));
  edtDataSoftBasico_->setText(QString::fromStdString(v.data));
  edtHoraSoftBasico_->setText(QString::fromStdString(v.hora));
}

}  // namespace nimbral
