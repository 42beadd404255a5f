/*
 * Turns received bytes into frames, records each one and writes its reply to the sink. If a
 * scripted fault is due for the command, it is played instead of the normal reply. A normal reply
 * comes from the command's handler, run on the shared model under its lock.
 */
#include "emulator/CorbexRole.h"

#include "emulator/DocumentCommands.h"

namespace emulator {

void CorbexRole::Receive(std::string_view bytes, ReplySink& sink) {
  for (const std::string& frame : reader_.Add(bytes)) Serve(frame, sink);
}

void CorbexRole::Serve(const std::string& frameText, ReplySink& sink) {
  // A frame without its fields is answered as an unknown (empty) command of packet 0.
  CorbexFrame frame = ParseCorbexFrame(frameText).value_or(CorbexFrame{"0", "", "", ""});
  context_.recorder.Record(frameText, frame.command);
  if (std::optional<Fault> fault = context_.faults.Next(frame.command)) {
    Play(*fault, frame, sink);
  } else {
    sink.Write(ReplyTo(frame));
  }
}

CorbexReply CorbexRole::Answer(const CorbexFrame& frame) {
  const CorbexHandler* handler = CorbexCommands().Find(frame.command);
  if (!handler) {
    return Error(corbex_error::kUnknownCommand, "Comando " + frame.command + " inexistente");
  }
  std::string problem;
  std::optional<CorbexParameters> parameters = CorbexParameters::Parse(frame.parameters, &problem);
  if (!parameters) return Error(corbex_error::kBadParameter, problem);
  // Held until the return, so one command's model changes finish before another's begin.
  std::lock_guard lock(context_.modelMutex);
  ReopenDayAfterReduction(context_.model);
  return (*handler)(context_.model, *parameters);
}

std::string CorbexRole::ReplyTo(const CorbexFrame& frame) {
  CorbexReply reply = Answer(frame);
  return BuildCorbexReply(frame.packet, reply.code, reply.data);
}

void CorbexRole::Play(const Fault& fault, const CorbexFrame& frame, ReplySink& sink) {
  // The genuine reply is passed as a callable, so the handler runs, and changes the model, only if
  // the common fault asks for it.
  if (PlayCommonFault(
          fault, sink, [&] { return ReplyTo(frame); }, CorbexReplyDataStart)) {
    return;
  }
  if (fault.kind == Fault::Kind::Reply) {
    sink.Write(BuildCorbexReply(frame.packet, fault.code, fault.data));
    return;
  }
  auto [name, text] = ErrorTexts(fault.code);
  std::string first = fault.text1.empty() ? name : fault.text1;
  // The default second text goes only with the default first: text1 "X" without text2 sends an
  // empty second text.
  std::string second = fault.text1.empty() && fault.text2.empty() ? text : fault.text2;
  sink.Write(BuildCorbexReply(frame.packet, fault.code, ErrorData(first, second)));
}

}  // namespace emulator
