/*
 * Runs six independent reads as one logged operation and shows whatever came back. Each value
 * travels as an optional in Valores: the logic class fills those whose read succeeded, and the
 * page hands them to the display helpers. The overall result tells whether every read worked, the
 * optionals tell which ones did.
 */
#include "manager/pages/status/UStatusCupom.h"

#include <QLineEdit>

#include "manager/calls/ECF.h"
#include "manager/pages/kit/Formulario.h"

namespace nimbral {

bool StatusCupom::Le(Valores& v) {
  return Operacao("-> Lendo Status do Cupom", [&] {
    bool todas = true;
    // Reads into a fresh buffer and stores it on success. A failure clears the shared flag instead
    // of returning, so the later reads still run: if the third fails, the last three are tried all
    // the same.
    auto le = [&](std::optional<Texto1252>& valor, int32_t (*chamada)(Texto1252&),
                  const char* sucesso, const char* falha) {
      Texto1252 lido;
      if (Leitura(chamada(lido), sucesso, falha)) {
        valor = lido;
      } else {
        todas = false;
      }
    };
    le(
        v.caixa, [](Texto1252& s) { return ECF_NumeroCaixa(s); },
        "Número do Caixa lido com sucesso!", "Falha ao ler o número do caixa!");
    le(
        v.cupom, [](Texto1252& s) { return ECF_NumeroCupom(s); },
        "Número do Cupom lido com sucesso!", "Falha ao ler o número do cupom!");
    le(
        v.dataHora, [](Texto1252& s) { return ECF_DataHoraUltimoDocumentoMFD(s); },
        "Data/Hora lidos com sucesso!", "Falha ao ler Data/Hora!");
    le(
        v.subtotal, [](Texto1252& s) { return ECF_SubTotal(s); }, "Subtotal lido com sucesso!",
        "Falha ao ler o subtotal!");
    le(
        v.grandeTotal, [](Texto1252& s) { return ECF_GrandeTotal(s); },
        "Grande Total lido com sucesso!", "Falha ao ler o grande total!");
    le(
        v.itens, [](Texto1252& s) { return ECF_UltimoItemVendido2(s); },
        "Número de Itens lido com sucesso!", "Falha ao ler o número de itens!");
    return todas;
  });
}

TfrmStatusCupom::TfrmStatusCupom()
    : PaginaCaptura("TfrmStatusCupom", QStringLiteral("Status Cupom "), 28) {
  Formulario f(this);
  edtECF_ = f.Mostrador("edtECF", QStringLiteral("Nro do ECF: "));
  edtNroCupom_ = f.Mostrador("edtNroCupom", QStringLiteral("Número do Cupom: "));
  edtData_ = f.Mostrador("edtData", QStringLiteral("Data: "));
  edtHora_ = f.Mostrador("edtHora", QStringLiteral("Hora Atual: "));
  edtSubtotal_ = f.Mostrador("edtSubtotal", QStringLiteral("Subtotal: "));
  edtGT_ = f.Mostrador("edtGT", QStringLiteral("Grande Total: "));
  edtQtdeItens_ = f.Mostrador("edtQtdeItens", QStringLiteral("Quantidade de Itens: "));
  BotaoCaptura(f, "btnOK", QStringLiteral("&Capturar"));
}

void TfrmStatusCupom::Captura() {
  StatusCupom::Valores v;
  // The result is not needed here: after a partial failure the values that were read are still
  // shown.
  logica_.Le(v);
  Mostra(edtECF_, v.caixa);
  Mostra(edtNroCupom_, v.cupom);
  if (v.dataHora) {
    const std::string dataHora = Lido(*v.dataHora);
    // One reply carries both parts: characters 0 to 5 are the date, 6 to 11 the time.
    MostraData(edtData_, Texto1252::DeUtf8(dataHora.substr(0, 6)));
    // The size test is needed because substr throws when its start lies past the end of a short
    // reply.
    MostraHora(edtHora_, Texto1252::DeUtf8(dataHora.size() > 6 ? dataHora.substr(6, 6) : ""));
  }
  MostraValor(edtSubtotal_, v.subtotal);
  MostraValor(edtGT_, v.grandeTotal);
  Mostra(edtQtdeItens_, v.itens);
}

}  // namespace nimbral
