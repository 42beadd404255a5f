// Document operations of the Corbex family that the coupon, non-fiscal, report and reader exports
// share. Each talks to the printer only through EnviaComandoCorbex and returns its result (1
// success) unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sarvo {

class Biblioteca;

// Paper advance (EspacamentoDocumentos x 30) and, on cutter models, a 500 ms pause and the cut
// when HabilitaCorte is not "0". The commands' results are not looked at.
void AvancaCortaDocumento(Biblioteca& b);

// Closes the document in emission. With comTexto: the closing text, the coupon-ICMS block, the
// "Aplicativo:" line and the consumer identification of ID.TXT (deleted afterwards) are printed
// first, whatever their results. Then EncerraDocumento with the operator and, on success, the
// advance and cut. Gives the EncerraDocumento result.
int32_t EncerraDocumentoCompleto(Biblioteca& b, bool comTexto, std::string_view texto);

// Coupon-ICMS bookkeeping. Not at close: reads the day ICMS total once per coupon (1 at once when
// already read). At close: the coupon's ICMS into CupomManiaTotalImp, only when the opening value
// was read. 1 at once when HabilitaICMSCupom is off.
int32_t AtualizaICMSCupom(Biblioteca& b, bool noFechamento);

// Stores the coupon-ICMS state in [Flags]: 0 opening value read (from Retorno), 1 cleared, 2 the
// coupon's ICMS text.
void GravaCupomMania(Biblioteca& b, int tipo);

// Reads the printer register of a numeric code (0 NumeroSerieECF, 1 VersaoSW, 9 CRZ, 102 Modelo
// ...). valor is Retorno on success, empty otherwise. An unknown code gives 0 without an exchange
// and leaves UltimoErro alone.
int32_t LeContador(Biblioteca& b, int codigo, std::string& valor);

// The owner's cliche text (empty on failure).
int32_t LeCliche(Biblioteca& b, std::string& cliche);

// The national identification code of a model and firmware as the printer reports them; the
// model's case is ignored, the firmware compared exactly. Empty when the model is not registered.
std::string CodigoNacionalIdentificacao(std::string_view modelo, std::string_view firmware);

// Date (ddmmyy) and time (hhmmss) of the last Z reduction; each set only when its read succeeded.
int32_t DataHoraUltimaReducao(Biblioteca& b, std::string& data, std::string& hora);

// X reading on paper, then advance and cut on success.
int32_t LeituraXCorbex(Biblioteca& b);

// Opens the first defined managerial report: indices 0 to 19, moving on only while the printer
// refuses with 8018.
int32_t AbreGerencialCorbex(Biblioteca& b);
// Prints text in the managerial report in emission, opening one first when none is.
int32_t RelatorioGerencialCorbex(Biblioteca& b, std::string_view texto);
// Clears [Flags] Gerencial and closes the report (EncerraDocumentoCompleto without text).
int32_t FechaRelatorioGerencialCorbex(Biblioteca& b);

// Fiscal-memory readings. Dates as ddmmyy or ddmmyyyy; Z numbers as given, digits only (else 0 with
// UltimoErro -7 "Parametro invalido: Reducao", nothing sent). The printed ones take
// tipo "C" (any case) for the complete reading and end with advance and cut; the serial ones take
// "S" for the simplified reading and download the image into Path + "IMPRESSAO.TXT", giving the
// download's result.
int32_t LeituraMemoriaFiscalDataCorbex(Biblioteca& b, std::string_view inicial,
                                       std::string_view final, std::string_view tipo);
int32_t LeituraMemoriaFiscalReducaoCorbex(Biblioteca& b, std::string_view inicial,
                                          std::string_view final, std::string_view tipo);
int32_t LeituraMemoriaFiscalSerialDataCorbex(Biblioteca& b, std::string_view inicial,
                                             std::string_view final, std::string_view tipo);
int32_t LeituraMemoriaFiscalSerialReducaoCorbex(Biblioteca& b, std::string_view inicial,
                                                std::string_view final, std::string_view tipo);

// The fiscal-memory reading of a date range (ddmmyy or ddmmyyyy) sent to the serial line, complete
// or simplified: the command's result; the image waits in the printer for BaixaImpressao.
int32_t EmiteLeituraMFSerialData(Biblioteca& b, bool simplificada, std::string_view inicial,
                                 std::string_view final);

}  // namespace sarvo
