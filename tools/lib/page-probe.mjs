// A script to put into the demo's page before its own (DevTools' addScriptToEvaluateOnNewDocument),
// for the browser tests and the web benchmark: it keeps every audio context the page opens in
// window.probeAudioContexts, and for every scene time the program hands a scene (the float uniform
// iTime, once a frame) an entry in window.probeSceneTimes: [iTime, the first audio context's
// currentTime then, performance.now() then]. Node only: the script is a string.
export const pageProbe = `
    window.probeAudioContexts = [];
    window.AudioContext = class extends window.AudioContext {
        constructor(options) { super(options); probeAudioContexts.push(this); }
    };
    window.probeSceneTimes = [];
    (() => {
        const gl = WebGL2RenderingContext.prototype;
        const sceneTimes = new WeakSet();
        const getUniformLocation = gl.getUniformLocation;
        gl.getUniformLocation = function (program, name) {
            const location = getUniformLocation.call(this, program, name);
            if (location && name === 'iTime') sceneTimes.add(location);
            return location;
        };
        for (const method of ['uniform1f', 'uniform1fv']) {
            const set = gl[method];
            gl[method] = function (location, value, offset) {
                if (location && sceneTimes.has(location)) {
                    probeSceneTimes.push([method === 'uniform1f' ? value : value[offset ?? 0],
                        probeAudioContexts[0] ? probeAudioContexts[0].currentTime : NaN, performance.now()]);
                }
                return set.apply(this, arguments);
            };
        }
    })();`;
