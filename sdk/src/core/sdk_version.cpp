// Anchors the SDK library while its parts are being written.
namespace Veko {
const char* SdkBuildTag() { return "veko-sdk"; }
}
