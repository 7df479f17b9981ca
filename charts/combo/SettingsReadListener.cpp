/*
 * Turns the settings-read message into a call of the stored callback, staying registered with the
 * property manager from construction to destruction.
 */
#include "charts/combo/SettingsReadListener.h"

#include "charts/component/UIPropertyMgr.h"

SettingsReadListener::SettingsReadListener(std::function<void()> onRead) : CBaseUI(nullptr, nullptr), m_onRead(std::move(onRead))
{
    GetUIPropertyMgr()->AddListener(this);
}

SettingsReadListener::~SettingsReadListener() { GetUIPropertyMgr()->RemoveListener(this); }

int SettingsReadListener::PostMsg(UINT message, WPARAM, LPARAM)
{
    if (message != QuoteSettingsReadMsg || !m_onRead) return 0;
    m_onRead();
    return 1;
}
