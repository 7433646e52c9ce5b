-- The game's menu drawn by LÖVE: the same pictures at the same places with the same motions,
-- replayed from the frames the game itself drew (bench_window dump-menu writes them into
-- PEER_SCENE). Every frame is drawn whole, as LÖVE draws; frames are paced to 60 a second as the
-- game's window loop paces its own. After PEER_WARMUP seconds it counts PEER_SECONDS seconds and
-- prints the process's CPU per frame drawn.

local dir = assert(os.getenv("PEER_SCENE"), "PEER_SCENE names the folder bench_window dump-menu wrote")
local warmup = tonumber(os.getenv("PEER_WARMUP") or "2")
local seconds = tonumber(os.getenv("PEER_SECONDS") or "20")

local scene, images, quads = nil, {}, {}
-- The design frame fitted into the window as the game fits it: scale k, offset (ox, oy).
local k, ox, oy = 1, 0, 0

local function readFile(path)
    local f = assert(io.open(path, "rb"))
    local bytes = f:read("*a")
    f:close()
    return bytes
end

local function quadOf(t, sx, sy, sw, sh)
    local key = t .. ":" .. sx .. ":" .. sy .. ":" .. sw .. ":" .. sh
    local q = quads[key]
    if not q then
        local w, h = images[t]:getDimensions()
        q = love.graphics.newQuad(sx, sy, sw, sh, w, h)
        quads[key] = q
    end
    return q
end

function love.load()
    scene = dofile(dir .. "/scene.lua")
    for t = 1, scene.textures do
        local name = "t" .. t .. ".png"
        images[t] = love.graphics.newImage(love.filesystem.newFileData(readFile(dir .. "/" .. name), name))
        images[t]:setFilter("linear", "linear")
    end
    local w, h = love.graphics.getDimensions()
    k = math.min(w / scene.width, h / scene.height)
    ox, oy = (w - scene.width * k) / 2, (h - scene.height * k) / 2
end

-- One draw as the game queued it: source part, destination rectangle, turn about a point of
-- it, mirroring, tint, blending and clip.
local function draw(d)
    local t, sx, sy, sw, sh, dx, dy, dw, dh, angle, cx, cy, fx, fy, r, g, b, a, blend, clip =
        d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15], d[16],
        d[17], d[18], d[19], d[20]
    if clip == 0 then
        love.graphics.setScissor()
    else
        love.graphics.setScissor(ox + clip[1] * k, oy + clip[2] * k, clip[3] * k, clip[4] * k)
    end
    love.graphics.setBlendMode(blend == 1 and "alpha" or "replace", "alphamultiply")
    love.graphics.setColor(r / 255, g / 255, b / 255, a / 255)
    local kx, ky = dw / sw, dh / sh
    local ox, oy = cx / kx, cy / ky
    if fx == 1 then kx, ox = -kx, (dw - cx) / kx end
    if fy == 1 then ky, oy = -ky, (dh - cy) / ky end
    love.graphics.draw(images[t], quadOf(t, sx, sy, sw, sh), dx + cx, dy + cy, math.rad(angle), kx, ky, ox, oy)
end

function love.run()
    love.load()
    local frame, drawn = 0, 0
    local start = love.timer.getTime()
    local countFrom, cpuFrom = nil, nil
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        local frameStart = love.timer.getTime()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.translate(ox, oy)
        love.graphics.scale(k)
        for _, d in ipairs(scene.frames[frame % #scene.frames + 1]) do draw(d) end
        love.graphics.setScissor()
        -- PEER_SHOT: a picture of the 60th frame (in LÖVE's save folder), to look at beside the game's.
        if frame == 60 and os.getenv("PEER_SHOT") then love.graphics.captureScreenshot(os.getenv("PEER_SHOT")) end
        love.graphics.present()
        frame = frame + 1
        local now = love.timer.getTime()
        if not countFrom and now - start >= warmup then
            countFrom, cpuFrom, drawn = now, os.clock(), 0
        elseif countFrom then
            drawn = drawn + 1
            if now - countFrom >= seconds then
                local cpu = os.clock() - cpuFrom
                local wall = now - countFrom
                print(string.format("cpu_percent=%.1f frames=%d seconds=%.1f cpu_ms_per_frame=%.2f fps=%.1f",
                    100 * cpu / wall, drawn, wall, 1000 * cpu / drawn, drawn / wall))
                return 0
            end
        end
        local left = 1 / 60 - (love.timer.getTime() - frameStart)
        if left > 0.001 then love.timer.sleep(left) end
    end
end
