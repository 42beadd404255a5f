// Text and number helpers of the records and the library. Texts are 8-bit (cp1252); positions
// are 1-based where a routine takes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sarvo {

// The text without blanks and control bytes at both ends.
std::string Apara(std::string_view texto);
// The text without the blanks at its end.
std::string_view SemBrancosFinais(std::string_view texto);
std::string SomenteDigitos(std::string_view texto);
// The first maximo of the text's digits.
std::string Digitos(std::string_view texto, std::size_t maximo);
std::string CompletaZeros(std::string_view texto, int n);
// The number in decimal through the same rule.
std::string CompletaZeros(int64_t numero, int n);
// CompletaZeros of the value's decimal digits (its sign left out), appended to texto.
void AnexaZeros(std::string& texto, int64_t valor, int n);
std::string CompletaEspacos(std::string_view texto, int n);
// True for the bytes a record's text field never holds: those below 0x20, DEL (0x7F) and the
// ones cp1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool ByteDeControle(unsigned char byte);
// The text with every ByteDeControle replaced by a blank, so a fixed-width line stays whole.
std::string SemControle(std::string_view texto);
// A fixed-width text field: CompletaEspacos with each ByteDeControle as a blank.
std::string CampoTexto(std::string_view valor, int n);
std::string TiraZerosEsquerda(std::string_view texto);
std::string UltimosCaracteres(std::string_view texto, int n);
std::string CaracterNaPosicao(std::string_view texto, int i);
bool EhNumerico(std::string_view texto);
std::string FormataData(std::string_view texto);
std::string JustificaTexto(std::string_view esquerda, std::string_view direita, int largura);
// The n-th word from the right and its 1-based position in the trimmed text (0 when absent).
std::string PalavraDaDireita(std::string_view texto, int n, int* posicao);
// Positions primeiro to ultimo (1-based, inclusive, as the record layouts give them) of the text:
// the part inside it, or empty (also when primeiro is 0 or ultimo is before it). Without ultimo:
// to the text's end.
std::string_view Trecho(std::string_view texto, std::size_t primeiro,
                        std::size_t ultimo = std::string_view::npos);
std::string FormataValor(std::string_view texto);
// Report-line matching: both texts with every blank removed and ASCII letters upper-cased (other
// bytes compared as they are). NormalizaTexto is that form, for a caller that tests one line
// against many texts.
std::string NormalizaTexto(std::string_view texto);
bool ContemTexto(std::string_view linha, std::string_view procurado);
std::string FormataValorTresDecimais(std::string_view texto);
void CompletaDecimais(int n, std::string& texto);

// Integer value of a text as Delphi's StrToInt takes it (optional sign, decimal digits, blanks
// around not allowed); false when it is not an integer.
bool TextoParaInteiro(std::string_view texto, int32_t* valor);
// The text's integer value, or padrao when it is not an integer.
int32_t InteiroOuPadrao(std::string_view texto, int32_t padrao);
// Dates are read as dd/mm/yyyy (or dd/mm/yy, year 20yy), blanks around ignored, whatever the
// locale: true with chave = yyyymmdd when the text is a day of the calendar.
bool DataValida(std::string_view texto, int& chave);

// The lines of a text without their ends (CR LF or LF); a last line end adds no empty line.
std::vector<std::string_view> LinhasDoTexto(std::string_view texto);
// The same, empty lines left out.
std::vector<std::string_view> LinhasPreenchidas(std::string_view texto);

}  // namespace sarvo
