// Family-0 readers that hand back a whole printer table as one text of fixed-width records joined
// by "," (point-of-sale programs cut it by position, so widths, order and padding records are the
// contract). Each builds its text by a loop of Corbex reads and assigns it to ValorRetorno at the
// end. A read refused with the table's empty-slot code (8005 tax rate, 8014 payment means, 8031
// department, 8018 managerial report) is cleared with LimpaErroCorbex and gives an empty record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Tax rates of slots 0 to 15 with FiltroAliquotas := filtro (the reply parse then empties the
// rates of the other kind). 0: every slot as 4 digits ("0000" when empty); 1 and 3: the ISS or
// ICMS rates as 4 digits; 2 and 4: their slot numbers as 2 digits. A failure other than an empty
// slot ends the loop: the entries read so far are the value, the failure the result.
int32_t ListaAliquotas(Biblioteca& b, int32_t filtro);
inline int32_t RetornoAliquotasCorbex(Biblioteca& b) {
  return ListaAliquotas(b, 0);
}
inline int32_t VerificaAliquotasIssCorbex(Biblioteca& b) {
  return ListaAliquotas(b, 1);
}
inline int32_t VerificaIndiceAliquotasIssCorbex(Biblioteca& b) {
  return ListaAliquotas(b, 2);
}
inline int32_t VerificaAliquotasICMSCorbex(Biblioteca& b) {
  return ListaAliquotas(b, 3);
}
inline int32_t VerificaIndiceAliquotasICMSCorbex(Biblioteca& b) {
  return ListaAliquotas(b, 4);
}

// Payment means -2 (cash) and 0 to 14: name blanks 16, day and document amounts zeros largura
// each, "0," or "1," (linked receipt allowed); then padding records up to registros records.
// Any other failure leaves the value empty and is the result.
int32_t ListaMeiosPagamento(Biblioteca& b, int largura, int registros);
// 52 records of 57 characters (3015).
int32_t VerificaFormasPagamentoCorbex(Biblioteca& b);
// 20 records of 45 characters (919).
int32_t VerificaFormasPagamentoMFDCorbex(Biblioteca& b);

// Departments 0 to 19: value zeros 20, quantity zeros 20, name blanks 10 (1019). Any failure but
// an empty slot leaves the value empty and is the result.
int32_t VerificaDepartamentosCorbex(Biblioteca& b);

// CON[0] to CON[8] as 4 digits each (44); the first failure ends the loop and keeps what was
// read.
int32_t ContadoresTotalizadoresNaoFiscaisCorbex(Biblioteca& b);
// Names of the non-fiscal totalizers 0 to 8 (179) or 0 to 14 (299), blanks 19 each. Every
// failure, a silent printer included, gives a blank name; the result is always 1.
int32_t VerificaTotalizadoresNaoFiscaisCorbex(Biblioteca& b);
int32_t VerificaTotalizadoresNaoFiscaisMFDCorbex(Biblioteca& b);
// Non-fiscal totalizers 0 to 9: count zeros 4, value zeros 20, name blanks 19, then 40 padding
// records (2199). The MFD layout: name blanks 19, value zeros 14, then 20 padding records
// (1019). Every failure gives an empty record; the result is always 1.
int32_t VerificaRecebimentoNaoFiscalCorbex(Biblioteca& b);
int32_t VerificaRecebimentoNaoFiscalMFDCorbex(Biblioteca& b);

// Managerial reports 0 to 19: counter CER[n] zeros 4, name blanks 17, then 10 padding records
// (659). Any failure but an empty slot leaves the value empty and is the result.
int32_t VerificaRelatorioGerencialMFDCorbex(Biblioteca& b);

// The day's partial totalizers, 8 fields (445): the 16 tax-rate totals, ICMS exemption,
// non-incidence and substitution, the 9 non-fiscal totals, the cash-out and cash-in totals
// ([Sistema] SANGRIA and SUPRIMENTO codes) and GT. 14 digits each, GT 18.
int32_t VerificaTotalizadoresParciaisCorbex(Biblioteca& b);
// The 18-field layout (889): besides the above the ISSQN totals, discounts, surcharges and
// cancellations, 15 non-fiscal totals and zero-filled room for the ones this printer lacks.
// In both a read refused as empty (8005) gives zeros; any other failure leaves the value empty
// and is the result. Codes SANGRIA and SUPRIMENTO that are not plain values are refused (-7)
// before anything is sent.
int32_t VerificaTotalizadoresParciaisMFDCorbex(Biblioteca& b);

// The last reduction's data cut into its 16 pieces (631); empty on failure.
int32_t DadosUltimaReducaoCorbex(Biblioteca& b);
// The 37-field layout (1278) from that data, CRO, CRZ and six totals of reduction CRZ; stops at
// the first failing read and leaves the value empty.
int32_t DadosUltimaReducaoMFDCorbex(Biblioteca& b);

// The 16 pieces of a last-reduction text joined by ","; a short text gives short or empty
// pieces at its end.
std::string PecasUltimaReducao(std::string_view dados);

// What the 37-field layout takes besides the last-reduction text: CRO, CRZ and the totals of
// reduction CRZ as read.
struct TotaisReducao {
  std::string cro, crz;
  std::string cancelamentosICMS, cancelamentosISSQN, acrescimos, acrescimosISSQN, descontos,
      descontosISSQN;
};
// The 37 fields joined by ",", always 36 separators: a short or empty text gives short or empty
// fields where it lacks characters.
std::string CamposUltimaReducaoMFD(std::string_view dados, const TotaisReducao& totais);

}  // namespace sarvo
