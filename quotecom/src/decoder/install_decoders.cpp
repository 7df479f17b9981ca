#include "quotecom/decoder/install_decoders.h"

#include "quotecom/decoder/file_answer.h"
#include "quotecom/decoder/file_downloads.h"
#include "quotecom/decoder/veko_decoder.h"

namespace Veko::QuoteCom {

void InstallPacketDecoders(QuoteAnswerDecoders& decoders)
{
    decoders.packet = [](const std::uint8_t* bytes, std::size_t length, const Veko::Utility::Handle<VekoConnect>& from) {
        const Json::Value decoded = VekoDecoder::GetInstance().Decode(bytes, length, from);
        return decoded.isBool() && decoded.asBool();
    };
    decoders.fileAnswer = [](const std::uint8_t* bytes, std::size_t length, FileDownloadTask& task, QuoteSession& session) {
        HandleFileAnswer(bytes, length, task, &session.Downloads());
    };
    decoders.runDownloads = [](FileDownloadQueue& queue, QuoteSession& session) {
        SessionFileLink link(session);
        queue.RunDownloads(link);
    };
}

}  // namespace Veko::QuoteCom
