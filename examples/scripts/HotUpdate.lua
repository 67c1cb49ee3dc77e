-- The demo's hot-update assembly. The launcher loads it as the boot scene
-- goes away; the root object "Canvas" (prefab_p/Canvas) carries GameRoot.
--
-- GameRoot says that the scripts run, then opens the TCP client to the game
-- server (Const.ipUrl), sends one frame and logs the server's answer. The
-- frame carries no payload, so the script needs no cipher key: the key is a
-- build setting that the client itself uses to decrypt what it receives.

local GameRoot = vexora.component("GameRoot", {
  fields = { title = "" },
})

-- The demo's message: id 1001, answered by the test game server.
local kDemoMsgId = 1001

function GameRoot:Awake()
  Log.Debug("GameRoot awake: " .. self.title)
end

function GameRoot:Start()
  Log.Debug("hot-update scripts running")
  if TcpNet == nil or Const == nil then
    Log.Warning("TcpNet is not bound for scripts in this build: no game-server round trip")
    return
  end
  local host, port = string.match(Const.ipUrl, "^(.*):(%d+)$")
  if host == nil then
    Log.Error("no game-server address in Const.ipUrl")
    return
  end
  local tcp
  tcp = TcpNet.NewInstance(host, tonumber(port), self.transform, function()
    Log.Debug("connected to " .. Const.ipUrl)
    -- length (4: the id alone), then the id; both least significant byte first
    tcp:SendDataToServer(TcpNet.IntoBytesBigEnd(4) .. TcpNet.IntoBytesBigEnd(kDemoMsgId))
  end)
  tcp:RegistFunc(kDemoMsgId, function(data)
    Log.Debug("game server answered message " .. kDemoMsgId .. " (" .. #data .. " payload bytes)")
  end)
end
