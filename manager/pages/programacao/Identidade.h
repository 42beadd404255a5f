// Text rules of the owner and partner-sealing pages, without a screen. Texts are UTF-8.
#pragma once

#include <string>

namespace nimbral {

// The CNPJ field after a change: ".", "/" and "-" removed, then "." as 3rd character when longer
// than 2, "." as 7th when then longer than 6, "/" as 11th when longer than 10, "-" as 16th when
// longer than 15: 99.999.999/9999-99.
std::string PontuaCNPJ(const std::string& texto);
// The text without ".", "/" and "-".
std::string SemPontuacaoCNPJ(const std::string& texto);
// The check the owner and partner pages run: not empty and CNPJValido once unpunctuated.
bool CNPJAceito(const std::string& texto);

// The questions before owner data and sealing data go to the printer; the password is left out.
std::string PerguntaProprietario(const std::string& cnpj, const std::string& ie,
                                 const std::string& im);
std::string PerguntaLacracao(const std::string& serieMFD, const std::string& cnpj,
                             const std::string& ie, const std::string& im);

// The approved-states page on the maker's portal: the host from the settings ([Nimbral]
// HostPortal; "https://" is put in front unless it names its scheme) and the fixed path. Empty
// when no host is set.
std::string EnderecoHomologacao(const std::string& host);

}  // namespace nimbral
